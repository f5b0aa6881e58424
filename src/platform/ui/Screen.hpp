#pragma once
// The phone's screen and the device facts the screens read: bounds in
// points, scale, native height in pixels (which tells tall screens apart),
// the interface idiom, the model and the operating system's version. Tests
// and the launcher set them; the defaults are those of a tall phone.
#include <string>

#include "platform/ui/Geometry.hpp"

namespace platform::ui {

enum class UserInterfaceIdiom { Phone, Pad };

class Screen {
 public:
  static Screen& main();

  Rect bounds() const { return bounds_; }
  void setBounds(const Rect& bounds) { bounds_ = bounds; }
  double scale = 3;
  double nativeHeight = 2436;  // pixels
  double statusBarHeight = 44; // points

  Screen();

 private:
  Rect bounds_{0, 0, 375, 812};
};

class Device {
 public:
  static Device& current();

  UserInterfaceIdiom userInterfaceIdiom = UserInterfaceIdiom::Phone;
  std::string name = "Razad phone";
  std::string model = "iPhone";
  std::string systemName = "iOS";
  std::string systemVersion = "16.0";
  std::string identifierForVendor = "00000000-0000-4000-8000-000000000000";

  // The major number of systemVersion ("16.0" gives 16; 0 when unreadable).
  int systemMajorVersion() const;
  // Whether systemVersion is at least major.minor.
  bool isSystemVersionAtLeast(int major, int minor = 0) const;
};

}  // namespace platform::ui
