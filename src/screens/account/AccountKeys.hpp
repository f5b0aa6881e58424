#pragma once
// What the account screens keep between launches. Secrets (the user name and
// password digest of the sign-in, the installer's one-time password) live in
// the keychain only; the rest in user defaults.
namespace account_keys {

// Keychain.
inline constexpr const char* kUserName = "UserName";
inline constexpr const char* kPassword = "Password";  // SHA-512 hex digest
inline constexpr const char* kToken = "token.login";
inline constexpr const char* kInstallerOtp = "otp.otp";  // until the flow reaches the home

// User defaults.
inline constexpr const char* kViewType = "view.type";
inline constexpr const char* kName = "Name";
inline constexpr const char* kUserUid = "userUid";
inline constexpr const char* kPlaceAuthUID = "PlaceAuthUID";
inline constexpr const char* kPlaceUid = "placeUid";
inline constexpr const char* kStatus = "status";
inline constexpr const char* kIsConfigDone = "IsConfigDone";
inline constexpr const char* kLastUsedSsid = "lastUsedSsid";
inline constexpr const char* kOtpFirstName = "otp.firstName";
inline constexpr const char* kOtpLastName = "otp.lastName";
inline constexpr const char* kOtpPhoneNumber = "otp.phoneNUmber";

}  // namespace account_keys
