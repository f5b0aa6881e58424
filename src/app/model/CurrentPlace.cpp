/*
 * Reads and writes the current place uid in the shared keychain.
 */
#include "app/model/CurrentPlace.hpp"

#include "platform/Keychain.hpp"

// An absent item reads as empty text.
std::string currentPlaceUid() { return currentPlaceUidIfPresent().value_or(""); }

std::optional<std::string> currentPlaceUidIfPresent() {
  return platform::Keychain::shared().string(keychain_item::kCurrentPlaceUid);
}

bool setCurrentPlaceUid(const std::optional<std::string>& uid) {
  auto& keychain = platform::Keychain::shared();
  // A nullopt removes the item instead of storing empty text.
  return uid ? keychain.set(keychain_item::kCurrentPlaceUid, *uid) : keychain.remove(keychain_item::kCurrentPlaceUid);
}
