#pragma once
// The Care devices page's presenter: the Care loads of the current place, one
// section per room ("Ground |Kitchen"), and the removal of a load from the
// Care group. Holds its view weakly. Main thread; the sections are built on
// the cache queue and replaced on the main queue. A removal that cannot be
// stored shows a failure instead of the success pop-up.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/Device.hpp"
#include "app/model/Place.hpp"
#include "app/model/SmartDevice.hpp"
#include "platform/NotificationCenter.hpp"
#include "screens/common/SuccessAlertStruct.hpp"

struct CareDeviceModel {
  std::optional<std::string> sectionName;
  std::vector<std::shared_ptr<Device>> devices;
};

class CareDeviceViewProtocol {
 public:
  virtual ~CareDeviceViewProtocol() = default;
  virtual void reloadUI() = 0;
  virtual void showSuccess(const SuccessAlertStruct& content) = 0;
};

class CareDevicePresenter : public std::enable_shared_from_this<CareDevicePresenter> {
 public:
  std::vector<CareDeviceModel> careDeviceList;
  std::vector<std::shared_ptr<SmartDevice>> switchBoards;
  std::weak_ptr<CareDeviceViewProtocol> view;

  ~CareDevicePresenter();
  void load();
  // The same at once, waiting for the cache, without a redraw: for the page
  // as it appears, whose first frame then shows the Care loads rather than
  // the "No Devices Added?" placeholder.
  void loadNow();
  void observeNotifications();
  void removeObservers();
  void fetchDataUpdateUI() { load(); }
  void updateUI();
  void removeFromCare(const std::shared_ptr<Device>& device);

  // "floor |room": a one-word room name capitalised, longer names with a
  // blank before each capitalised word, nothing for a room without a name.
  static std::string sectionName(const Floor* floor, const Room& room);
  static std::vector<CareDeviceModel> sections(const std::vector<std::shared_ptr<Place>>& places,
                                               std::vector<std::shared_ptr<SmartDevice>>* boards);

 private:
  std::vector<platform::NotificationCenter::Token> observers_;
};
