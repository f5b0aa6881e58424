#pragma once
// The names of the keychain items and user defaults the application reads
// and writes, each spelled here once. The names are part of the stored
// keychain and defaults files and never change, odd spellings included.

// Keychain items.
namespace keychain_item {

inline constexpr const char* kUserName = "UserName";                // the user's mobile number
inline constexpr const char* kPassword = "Password";                // SHA-512 hex digest: what the password grant sends
inline constexpr const char* kToken = "token.login";                // current access token
inline constexpr const char* kRefreshToken = "refreshToken.login";  // refresh token of the last grant
inline constexpr const char* kInstallerOtp = "otp.otp";             // until the installer flow reaches the home
inline constexpr const char* kCurrentPlaceUid = "PlaceUID";         // the current place's id
// The mesh pass phrase's values, handed over at sign-in.
inline constexpr const char* kPassphrasePosition = "passphraseRandomPos";
inline constexpr const char* kPassphraseSalt = "passphraseSalt";
inline constexpr const char* kPassphraseHashSalt = "passphraseHashSalt";
// The cache cipher: the IV text shared by every user of the phone, and each
// user's key under this prefix followed by the user id.
inline constexpr const char* kCacheIv = "cryptography-iv";
inline constexpr const char* kCacheKeyPrefix = "cryptography-key.";
// The user id of a sign-in under way whose cache key it made: the cache's
// rows and that key are the sign-in's until the write that stores its next
// screen removes this. Left by a sign-in that ended without that write, it
// has the next sign-in of any road, a place kept for another user, or the
// next start (whether or not a user name is stored) delete those rows, that
// key and that user's id, but the rows of a home another user finished since.
inline constexpr const char* kCacheSignInUnderway = "cache.signInUnderway";
// The user id of a sign-out under way (empty when no user id was stored):
// its first write stores this with the session's removal, its last write
// removes it with the user's cache key. Left by a sign-out cut short, it has
// the next start, and the next sign-in as it begins, finish that sign-out
// before anything reads what it left.
inline constexpr const char* kSignOutUnderway = "signOut.underway";
// What a sign-in stores of its user in the keychain before its next screen
// opens: the current place and the mesh pass-phrase values.
inline constexpr const char* kSignInSession[] = {kCurrentPlaceUid, kPassphrasePosition, kPassphraseSalt,
                                                 kPassphraseHashSalt};
// The key that seals the place store's secrets.
inline constexpr const char* kPlaceStoreKey = "DIZPlaceStoreKey";

}  // namespace keychain_item

// User defaults.
namespace user_default {

// The session.
inline constexpr const char* kUserUid = "userUid";
inline constexpr const char* kName = "Name";  // the user's first name
inline constexpr const char* kUserName = "UserName";
inline constexpr const char* kPassword = "Password";
inline constexpr const char* kProfilePicture = "profilePic.user";
// The screen the application starts on ("zone", "verify", "configuration", ...).
inline constexpr const char* kViewType = "view.type";

// The current place: its id repeated after a sign-in, and its name.
inline constexpr const char* kCurrentPlaceUid = "PlaceUID";
inline constexpr const char* kPlaceName = "PlaceName";

// The installer's authorisation: its id and status, the place it configures
// (not the current place), the one-time-password hand-over and whether the
// configuration is done.
inline constexpr const char* kPlaceAuthUID = "PlaceAuthUID";
inline constexpr const char* kStatus = "status";
inline constexpr const char* kInstallerPlaceUid = "placeUid";
inline constexpr const char* kOtpFirstName = "otp.firstName";
inline constexpr const char* kOtpLastName = "otp.lastName";
inline constexpr const char* kOtpPhoneNumber = "otp.phoneNUmber";
inline constexpr const char* kIsConfigDone = "IsConfigDone";

// What the place has been set up with.
inline constexpr const char* kIsGatewayExist = "isGatewayExist";
inline constexpr const char* kIsBleDeviceExist = "isBleDeviceExist";
inline constexpr const char* kIsWifiDevice = "isWifiDevice.wifi";
inline constexpr const char* kIsLoopbackTestCompleted = "isLoopbacktestCompleted";
inline constexpr const char* kConfigProcess = "config.process";  // a mesh configuration is under way

// Wi-Fi device set-up: the fan being connected and the network last used.
inline constexpr const char* kConfigMacAddress = "config.macAddress";
inline constexpr const char* kLastUsedSsid = "lastUsedSsid";

// What a sign-in stores of its user before its next screen opens (the
// user's id and first name, the place's and the installer authorisation's
// identifiers): a sign-in that ends without its next screen takes them back.
inline constexpr const char* kSignInSession[] = {kUserUid, kCurrentPlaceUid, kPlaceAuthUID,
                                                 kInstallerPlaceUid, kStatus, kName};

// When the last live status arrived.
inline constexpr const char* kLastReceivedTime = "lastRecivedTime";

// True while the cache file holds rows written under a key that a sign-out
// forgot when the file could not be opened: the cache deletes every row when
// it next opens the file, then removes this.
inline constexpr const char* kCacheRowsOfForgottenKey = "cache.rowsOfForgottenKey";

}  // namespace user_default
