#include "app/model/CurrentPlace.hpp"

#include "platform/Keychain.hpp"

std::string currentPlaceUid() { return currentPlaceUidIfPresent().value_or(""); }

std::optional<std::string> currentPlaceUidIfPresent() {
  return platform::Keychain::shared().string(kCurrentPlaceUidItem);
}

bool setCurrentPlaceUid(const std::optional<std::string>& uid) {
  auto& keychain = platform::Keychain::shared();
  return uid ? keychain.set(kCurrentPlaceUidItem, *uid) : keychain.remove(kCurrentPlaceUidItem);
}
