/*
 * Holds one load for the switch screen and keeps it current. create registers an updateSwitchesUI
 * observer that calls fetchDevice. fetchDevice replaces device with the cached copy and redraws
 * the view. toggleSwitch sends the load's command, and setCare stores the Care flag before
 * reporting to the view. The observer token lives in observer_ until removeObservers, which the
 * destructor also calls.
 */
#include "screens/home/SwitchPalatePresenter.hpp"

#include "app/model/AppNotifications.hpp"
#include "app/model/Device.hpp"
#include "cache/CacheManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "screens/places/DeviceCommandSender.hpp"
#include "screens/home/RoomPresenter.hpp"
#include "utilities/StringExtensions.hpp"

using platform::onMainWhileAlive;

std::shared_ptr<SwitchPalatePresenter> SwitchPalatePresenter::create(std::shared_ptr<BleDevice> device) {
  // The constructor is private, so make_shared cannot reach it and new is used instead.
  std::shared_ptr<SwitchPalatePresenter> presenter(new SwitchPalatePresenter());
  presenter->device = std::move(device);
  presenter->observer_ = platform::NotificationCenter::defaultCenter().addObserver(
      AppNotification::updateSwitchesUI,
      onMainWhileAlive(presenter, [](SwitchPalatePresenter& self, const platform::Notification&) {
        auto load = std::dynamic_pointer_cast<Device>(self.device);
        // Only a Device with a uuid is read again; other BleDevice types are ignored.
        if (load && load->uuid) self.fetchDevice(*load->uuid);
      }));
  return presenter;
}

SwitchPalatePresenter::~SwitchPalatePresenter() { removeObservers(); }

void SwitchPalatePresenter::removeObservers() {
  // Resetting the token makes a second call, such as the destructor's after the screen's own, do
  // nothing.
  if (observer_) platform::NotificationCenter::defaultCenter().removeObserver(*observer_);
  observer_.reset();
}

void SwitchPalatePresenter::fetchDevice(const std::string& uuid) {
  // With the cache closed nothing is read and the view is not redrawn.
  if (!CacheManager::shared().isOpen()) return;
  CacheManager::shared().fetchDevice(
      uuid, onMainWhileAlive(this, [uuid](SwitchPalatePresenter& self, const std::shared_ptr<Device>& load) {
        // A load that is not stored comes back as a new, empty one.
        if (!load || load->uuid != uuid) return;
        self.device = load;
        if (auto v = self.view.lock()) v->reloadUI();
      }));
}

void SwitchPalatePresenter::toggleSwitch(std::shared_ptr<platform::ui::ViewController> caller) {
  auto load = std::dynamic_pointer_cast<Device>(device);
  if (!load || !caller) return;
  // When loadCommand yields nothing, no command is sent.
  if (auto command = RoomPresenter::loadCommand(*load, std::move(caller)))
    DeviceCommandSender::current().sendCommand(*command);
}

void SwitchPalatePresenter::setCare(bool favourite) {
  auto load = std::dynamic_pointer_cast<Device>(device);
  if (!load) return;
  auto report = onMainWhileAlive(this, [load, favourite](SwitchPalatePresenter& self, bool stored) {
    auto v = self.view.lock();
    if (!stored) {
      if (v) v->showFailure(kCareFailedMessage);
      return;
    }
    // The flag is written to the load only after the cache reports it stored; on failure the load
    // keeps its old flag.
    load->favourite = favourite;
    self.device = load;
    // An absent name becomes an empty one in the pop-up.
    const std::string name = capitalizedWords(load->name.value_or(""));
    if (v)
      v->showSuccess(favourite ? SuccessAlertStruct::deviceAddedToCare(name)
                               : SuccessAlertStruct::deviceRemovedFromCare(name));
  });
  // A closed cache is reported straight away as a failure, which shows the failure toast.
  if (!CacheManager::shared().isOpen()) return report(false);
  CacheManager::shared().updateDeviceFavourite(load->uuid.value_or(""), favourite, report);
}
