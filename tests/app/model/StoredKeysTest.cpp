// The stored names of the keychain items and user defaults: files written by
// earlier versions name them so, odd spellings included, and none may change.
#include "app/model/StoredKeys.hpp"

#include <gtest/gtest.h>

namespace {

// Pairs a constant as the code reads it with the exact text it must equal. Both are C strings, so
// the test has to compare their characters and not their addresses.
struct StoredName {
  const char* key;
  const char* stored;
};

// The keychain item names. kCacheKeyPrefix is checked as written, with its trailing dot, and not
// as a full item name.
constexpr StoredName kKeychainItems[] = {
    {keychain_item::kUserName, "UserName"},
    {keychain_item::kPassword, "Password"},
    {keychain_item::kToken, "token.login"},
    {keychain_item::kRefreshToken, "refreshToken.login"},
    {keychain_item::kInstallerOtp, "otp.otp"},
    {keychain_item::kCurrentPlaceUid, "PlaceUID"},
    {keychain_item::kPassphrasePosition, "passphraseRandomPos"},
    {keychain_item::kPassphraseSalt, "passphraseSalt"},
    {keychain_item::kPassphraseHashSalt, "passphraseHashSalt"},
    {keychain_item::kCacheIv, "cryptography-iv"},
    {keychain_item::kCacheKeyPrefix, "cryptography-key."},
    {keychain_item::kPlaceStoreKey, "DIZPlaceStoreKey"},
};

// Some texts here ("UserName", "Password", "PlaceUID") also appear among the keychain items. The
// two tables are checked on their own, so a spelling that holds in one says nothing about the
// other.
constexpr StoredName kUserDefaults[] = {
    {user_default::kUserUid, "userUid"},
    {user_default::kName, "Name"},
    {user_default::kUserName, "UserName"},
    {user_default::kPassword, "Password"},
    {user_default::kProfilePicture, "profilePic.user"},
    {user_default::kViewType, "view.type"},
    {user_default::kCurrentPlaceUid, "PlaceUID"},
    {user_default::kPlaceName, "PlaceName"},
    {user_default::kPlaceAuthUID, "PlaceAuthUID"},
    {user_default::kStatus, "status"},
    {user_default::kInstallerPlaceUid, "placeUid"},
    {user_default::kOtpFirstName, "otp.firstName"},
    {user_default::kOtpLastName, "otp.lastName"},
    {user_default::kOtpPhoneNumber, "otp.phoneNUmber"},
    {user_default::kIsConfigDone, "IsConfigDone"},
    {user_default::kIsGatewayExist, "isGatewayExist"},
    {user_default::kIsBleDeviceExist, "isBleDeviceExist"},
    {user_default::kIsWifiDevice, "isWifiDevice.wifi"},
    {user_default::kIsLoopbackTestCompleted, "isLoopbacktestCompleted"},
    {user_default::kConfigProcess, "config.process"},
    {user_default::kConfigMacAddress, "config.macAddress"},
    {user_default::kLastUsedSsid, "lastUsedSsid"},
    {user_default::kLastReceivedTime, "lastRecivedTime"},
};

// Checks every pair of both tables in one run.
TEST(StoredKeysTest, EachNameIsTheStoredOne) {
  // EXPECT_STREQ compares characters, where EXPECT_EQ on two const char* would compare pointers.
  // It is non-fatal, so every mismatch in both tables is reported, not just the first.
  for (const auto& [key, stored] : kKeychainItems) EXPECT_STREQ(key, stored);
  for (const auto& [key, stored] : kUserDefaults) EXPECT_STREQ(key, stored);
}

}  // namespace
