#pragma once
// The Care group: the rooms and loads of the current place that the user
// marked (the isFavourite flag of their cache rows, "true" or "false"; no
// cloud call). CarePresenter switches what a Care page's tap asks for:
// a whole room (all off when any load is on, else all on; gateway boards are
// never commanded) or one load. Main thread; the room's count is read on
// the cache queue first, and nothing is sent when it cannot be read.
#include <memory>

#include "app/model/Device.hpp"
#include "app/model/ControlObject.hpp"
#include "app/model/Place.hpp"
#include "platform/ui/ViewController.hpp"

// A tap on a Care room (room given) or a Care load (device given).
class PowerOnRoomOrDeviceDelegate {
 public:
  virtual ~PowerOnRoomOrDeviceDelegate() = default;
  virtual void powerOn(const std::shared_ptr<Room>& room, const std::shared_ptr<Device>& device) = 0;
};

class CareViewProtocol {
 public:
  virtual ~CareViewProtocol() = default;
};

class CarePresenter {
 public:
  std::weak_ptr<CareViewProtocol> view;

  void toggleRoom(const std::shared_ptr<Room>& room, const std::shared_ptr<platform::ui::ViewController>& caller);
  void toggleDevice(const std::shared_ptr<Device>& device,
                    const std::shared_ptr<platform::ui::ViewController>& caller);

  // The command of one load: its switch number must be 0 to 255.
  static std::optional<ControlObject> deviceCommand(const Device& device);
};
