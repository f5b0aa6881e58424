/*
 * Gives process-wide Screen and Device instances through ResettableSingleton and reads the
 * device's "major.minor" version string for comparisons.
 */
#include "platform/ui/Screen.hpp"

#include <cstdio>

#include "platform/Singletons.hpp"

namespace platform::ui {

Screen& Screen::main() { return ResettableSingleton<Screen>::get(); }

Screen::Screen() = default;

Device& Device::current() { return ResettableSingleton<Device>::get(); }

namespace {
void parseVersion(const std::string& text, int& major, int& minor) {
  major = 0;
  minor = 0;
  // sscanf stops at the first part it cannot read and leaves the rest at zero, so "17" gives 17.0
  // and "abc" gives 0.0.
  std::sscanf(text.c_str(), "%d.%d", &major, &minor);
}
}  // namespace

int Device::systemMajorVersion() const {
  int major, minor;
  parseVersion(systemVersion, major, minor);
  return major;
}

bool Device::isSystemVersionAtLeast(int wantMajor, int wantMinor) const {
  int major, minor;
  parseVersion(systemVersion, major, minor);
  return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}

}  // namespace platform::ui
