/*
 * A status code is mapped to one of 24 fixed texts by indexing a constant table, and the text is
 * shown on a banner singleton of Toast's own type. Because that type is distinct, its state stays
 * apart from other KeyWindowBanner singletons. show does nothing for a code outside the table, so
 * callers need no range check of their own.
 */
#include "utilities/Toast.hpp"

#include <array>

#include "platform/Singletons.hpp"
#include "utilities/KeyWindowBanner.hpp"

namespace {

// Spelt as the users have always seen them.
constexpr std::array<const char*, Toast::kCodeCount> kTexts = {
    "Configure any device to proceed",
    "Internet and Bluetoooth are disabled enable to proceed",
    "Internet disabled please enable to proceed",
    "Bluetoooth disabled please enable to proceed",
    "Not able to connect via Bluetoooth",
    "Not able to connect via Internet",
    "Not able to connect via Bluetooth. Trying with Internet",
    "Not able to connect via Internet. Trying with Bluetooth",
    "Not able to connect via Bluetoooth. Please enable Internet to proceed",
    "Not able to connect via Internet. Please enable Bluetooth to proceed",
    "Bluetooth bridge disconnected, Trying with Internet",
    "Gateway disconnected, Trying with Bluetooth",
    "Bluetooth bridge disconnected, Please enable Internet to proceed",
    "Gateway disconnected, Please enable Bluetooth to proceed",
    "Gateway disconnected",
    "Bluetooth bridge disconnected",
    "Gateway connected successfully",
    "Bluetooth bridge connected successfully",
    "Connecting...",
    "Make sure GW is located Near Swicthes",
    "Connecting to bridge via Bluetooth",
    "Device is not connected",
    "Make sure device is configured and connected",
    "No connectivity via Bluetooth",
};

// Toast's own banner, apart from Helper's.
struct ToastBanner : KeyWindowBanner {};

}  // namespace

std::optional<std::string> Toast::text(int code) {
  // The check must come before the cast to size_t, where a negative code would wrap to a huge
  // index. Code 24 gives nothing, and code 0 gives "Configure any device to proceed".
  if (code < 0 || code >= kCodeCount) return std::nullopt;
  return kTexts[static_cast<size_t>(code)];
}

// The singleton is keyed by ToastBanner, so every call returns the same instance until the
// singleton is reset.
KeyWindowBanner& Toast::banner() { return platform::ResettableSingleton<ToastBanner>::get(); }

void Toast::show(int code) {
  if (auto message = text(code)) banner().show(*message);
}
