#pragma once
// The user's own association of a mesh batten or fan: scans for mesh devices
// that have no network yet, lists those whose short name marks a light, a
// batten or a fan, blinks the ticked one, associates it under a fresh device
// id and records it in the cache (a switch-board row plus its batten or fan
// row, in the place's Smart Loads room when the cache knows it). Scene
// "ScanViewController" of storyboard "Main". Main thread only: the cache's
// answers are brought back to it before anything is read or written here.
//
// Invariants: the list is filled at most once per appearance; the new
// device's id is one past every id that the mesh store or the cache holds,
// and nothing is associated while the cache is closed; "Association
// Completed" follows only records that were written.
//
// Transitions:
//   idle -> scanning                 viewWillAppear / startScanning
//   scanning -> listed               refreshDeviceList (first unassociated devices)
//   scanning -> "No device found"    refreshDeviceList (sixth tick, empty list)
//   listed -> blinking (2 s)         proceedAction
//   blinking -> associating          associateSelectedDevice
//   associating -> list emptied      deviceAssociationFailed
//   associating -> recording         deviceAssociationSuccess, syncDevices, saveAssociatedDevices
//   recording -> home tabs | back    completeToHome (batten) | completeByPop (fan)
//   any -> idle                      viewWillDisappear / stopScanning
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mesh/app/DIZManagedObject.hpp"
#include "mesh/app/ZUZozevDevice.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableView.hpp"
#include "screens/common/BaseViewController.hpp"
#include "setup/mesh/ScanDeviceRules.hpp"

struct Room;
struct SmartDevice;

class ScanViewController : public BaseViewController,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "ScanViewController";
  static constexpr double kScanTickSeconds = 2.0;
  static constexpr int kTicksBeforeNothingFound = 5;  // the sixth tick, 12 s after appearing
  static constexpr int kAttentionMilliseconds = 6000;
  static constexpr double kBlinkSeconds = 2.0;  // from "Add Device" to the association
  static constexpr double kRowHeight = 100;
  static std::shared_ptr<ScanViewController> instantiate();
  const char* kind() const override { return "ScanViewController"; }
  ~ScanViewController() override;

  std::optional<bool> updateRequired;
  ZUZozevDevice::Ptr selectedDevice;
  std::optional<int> selectedDeviceIndex;
  std::shared_ptr<platform::Timer> timer;
  std::vector<ZUZozevDevice::Ptr> battenArray;
  int count = 0;
  std::optional<std::string> roomUid, floorUid;

  std::weak_ptr<platform::ui::TableView> scanListTableView;
  std::weak_ptr<platform::ui::Button> proceedButton, backButn;
  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::View> navigatioView;  // the header band

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void startScanning();
  void refreshDeviceList();
  static bool isListedDevice(const ZUZozevDevice& device);
  void selectButtonAction(int tag);
  void proceedAction();
  void backBtnAction();
  void associateSelectedDevice();

  // Table.
  int numberOfRowsInSection(platform::ui::TableView&, int) override { return static_cast<int>(battenArray.size()); }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            const platform::ui::IndexPath& indexPath) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override {
    return kRowHeight;
  }

 private:
  enum class Watch { discover, appearance, associated, failed, progress, smartLoads };
  void observe(Watch watch, const char* name, void (ScanViewController::*handler)(const platform::Notification&));
  void stopObserving(Watch watch);
  void stopObservingAll();
  void stopScanning();
  void reloadTable();

  void didDiscoverDeviceNotification(const platform::Notification& notification);
  void didUpdateAppearanceNotification(const platform::Notification& notification);
  void displayAssociationProgress(const platform::Notification& notification);
  void deviceAssociationFailed(const platform::Notification& notification);
  void deviceAssociationSuccess(const platform::Notification& notification);
  void smartLoadsAnswered(const platform::Notification& notification);

  void associateDevice(int64_t deviceId);
  void syncDevices(bool isSmartLoads);
  void applySmartLoadsRoom(const std::shared_ptr<Room>& room);
  void saveAssociatedDevices();
  void saveSmartLoad(const std::shared_ptr<SmartDevice>& device);
  void completeToHome();
  void completeByPop();
  void recordingFailed();
  // Where the associated device's records go: its UUID text, room, place, user.
  AssociationContext associationContext() const;

  std::vector<std::pair<Watch, platform::NotificationCenter::Token>> tokens_;
  DIZManagedObject::Ptr associatedEntity_;
};
