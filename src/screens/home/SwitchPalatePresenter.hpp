#pragma once
// The switch screen's presenter: its own copy of one load, re-read from the
// cache on "UpdateSwitchesUI"; the load's command; its Care flag. Made each
// time the screen appears, dropped when it disappears. Main thread; cache
// reads on the cache queue, their results handed over on the main queue.
//
// Transitions:
//   "UpdateSwitchesUI" -> load re-read -> view redrawn   fetchDevice
//   power tapped -> one command                          toggleSwitch
//   Care chosen -> flag stored -> pop-up, or failure     addToCare / removeFromCare
#include <memory>
#include <optional>
#include <string>

#include "app/model/BleDevice.hpp"
#include "platform/NotificationCenter.hpp"
#include "screens/common/SuccessAlertStruct.hpp"

namespace platform::ui {
class ViewController;
}

class SwitchViewProtocol {
 public:
  virtual ~SwitchViewProtocol() = default;
  virtual void showSuccess(const SuccessAlertStruct& content) = 0;
  virtual void reloadUI() = 0;
  virtual void showFailure(const std::string& message) = 0;
};

class SwitchPalatePresenter : public std::enable_shared_from_this<SwitchPalatePresenter> {
 public:
  static constexpr const char* kCareFailedMessage = "Care could not be updated. Please try again";
  static std::shared_ptr<SwitchPalatePresenter> create(std::shared_ptr<BleDevice> device);
  ~SwitchPalatePresenter();

  std::weak_ptr<SwitchViewProtocol> view;
  std::shared_ptr<BleDevice> device;

  void fetchDevice(const std::string& uuid);
  void toggleSwitch(std::shared_ptr<platform::ui::ViewController> caller);
  void addToCare() { setCare(true); }
  void removeFromCare() { setCare(false); }
  void removeObservers();

 private:
  SwitchPalatePresenter() = default;
  void setCare(bool favourite);
  std::optional<platform::NotificationCenter::Token> observer_;
};
