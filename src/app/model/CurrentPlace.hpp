#pragma once
// The current place: the place the application shows and sets up, named by
// its id in the keychain item "PlaceUID". Sign-in and the new-place screen
// store it; sign-out removes it with the user's other items. The item name is
// part of the stored keychain file and never changes.
//
// A write made while a platform::StoreWriteBatch is open reaches the file
// when the batch closes (or, when that close can store nothing, is dropped
// with the batch's other changes), as every keychain write does.
//
// The item is keychain_item::kCurrentPlaceUid; the user default
// user_default::kCurrentPlaceUid repeats the id after a sign-in and goes with
// the place's other defaults when the place is left or deleted.
#include <optional>
#include <string>

#include "app/model/StoredKeys.hpp"

// The stored id, the empty text when there is none.
std::string currentPlaceUid();
// The stored id, nothing when there is none (an empty stored id is returned
// as it is).
std::optional<std::string> currentPlaceUidIfPresent();
// Stores `uid` as the current place's id, or removes the item when there is
// none. False when the keychain could not be written.
bool setCurrentPlaceUid(const std::optional<std::string>& uid);
