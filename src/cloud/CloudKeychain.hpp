#pragma once
// Keychain items the cloud client reads and writes.
namespace cloud_keychain {

inline constexpr const char* kToken = "token.login";                // current access token
inline constexpr const char* kRefreshToken = "refreshToken.login";  // refresh token of the last grant
inline constexpr const char* kUserName = "UserName";                // stored by the sign-in screen
inline constexpr const char* kPassword = "Password";                // as the sign-in screen sends it

}  // namespace cloud_keychain
