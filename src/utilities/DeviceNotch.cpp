/*
 * Decides the notch only on phones, by matching the main screen's exact native height against a
 * fixed list.
 */
#include "utilities/DeviceNotch.hpp"

#include <algorithm>
#include <array>

#include "platform/ui/Screen.hpp"

bool hasNotch() {
  using platform::ui::Device;
  using platform::ui::Screen;
  if (Device::current().userInterfaceIdiom != platform::ui::UserInterfaceIdiom::Phone) return false;
  // A height not in this list gives false, even on a phone.
  constexpr std::array<double, 5> kNotchHeights = {1624, 1792, 2208, 2436, 2688};
  return std::find(kNotchHeights.begin(), kNotchHeights.end(), Screen::main().nativeHeight) != kNotchHeights.end();
}
