#include "screens/home/SwitchPalatePresenter.hpp"

#include "app/model/AppNotifications.hpp"
#include "app/model/Device.hpp"
#include "cache/CacheManager.hpp"
#include "connectivity/OpenCache.hpp"
#include "platform/Dispatch.hpp"
#include "screens/home/DeviceCommandSender.hpp"
#include "screens/home/RoomPresenter.hpp"
#include "utilities/StringExtensions.hpp"

namespace {

template <typename F>
void onMain(const std::weak_ptr<SwitchPalatePresenter>& weak, F then) {
  platform::DispatchQueue::main().async([weak, then = std::move(then)]() mutable {
    if (auto self = weak.lock()) then(*self);
  });
}

}  // namespace

std::shared_ptr<SwitchPalatePresenter> SwitchPalatePresenter::create(std::shared_ptr<BleDevice> device) {
  std::shared_ptr<SwitchPalatePresenter> presenter(new SwitchPalatePresenter());
  presenter->device = std::move(device);
  std::weak_ptr<SwitchPalatePresenter> weak = presenter;
  presenter->observer_ = platform::NotificationCenter::defaultCenter().addObserver(
      AppNotification::updateSwitchesUI, [weak](const platform::Notification&) {
        onMain(weak, [](SwitchPalatePresenter& self) {
          auto load = std::dynamic_pointer_cast<Device>(self.device);
          if (load && load->uuid) self.fetchDevice(*load->uuid);
        });
      });
  return presenter;
}

SwitchPalatePresenter::~SwitchPalatePresenter() { removeObservers(); }

void SwitchPalatePresenter::removeObservers() {
  if (observer_) platform::NotificationCenter::defaultCenter().removeObserver(*observer_);
  observer_.reset();
}

void SwitchPalatePresenter::fetchDevice(const std::string& uuid) {
  if (!OpenCache::current()) return;
  std::weak_ptr<SwitchPalatePresenter> weak = weak_from_this();
  CacheManager::shared().fetchDevice(uuid, [weak, uuid](std::shared_ptr<Device> load) {
    // A load that is not stored comes back as a new, empty one.
    if (!load || load->uuid != uuid) return;
    onMain(weak, [load](SwitchPalatePresenter& self) {
      self.device = load;
      if (auto v = self.view.lock()) v->reloadUI();
    });
  });
}

void SwitchPalatePresenter::toggleSwitch(std::shared_ptr<platform::ui::ViewController> caller) {
  auto load = std::dynamic_pointer_cast<Device>(device);
  if (!load || !caller) return;
  if (auto command = RoomPresenter::loadCommand(*load, std::move(caller)))
    DeviceCommandSender::current().sendCommand(*command);
}

void SwitchPalatePresenter::setCare(bool favourite) {
  auto load = std::dynamic_pointer_cast<Device>(device);
  if (!load) return;
  std::weak_ptr<SwitchPalatePresenter> weak = weak_from_this();
  auto report = [weak, load, favourite](bool stored) {
    onMain(weak, [load, favourite, stored](SwitchPalatePresenter& self) {
      auto v = self.view.lock();
      if (!stored) {
        if (v) v->showFailure(kCareFailedMessage);
        return;
      }
      load->favourite = favourite;
      self.device = load;
      const std::string name = capitalizedWords(load->name.value_or(""));
      if (v)
        v->showSuccess(favourite ? SuccessAlertStruct::deviceAddedToCare(name)
                                 : SuccessAlertStruct::deviceRemovedFromCare(name));
    });
  };
  if (!OpenCache::current()) return report(false);
  CacheManager::shared().updateDeviceFavourite(load->uuid.value_or(""), favourite, report);
}
