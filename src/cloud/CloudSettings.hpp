#pragma once
// The settings the cloud client reads (platform::Settings keys). Addresses
// come from Communication.plist unless a setting overrides them, so tests and
// the launcher point the client at a loopback cloud.
#include <string>

namespace cloud_settings {

// Overrides "baseUrl" of Communication.plist, e.g. "https://127.0.0.1:8443/api".
inline constexpr const char* kBaseUrl = "cloud.baseUrl";
// Folder of the certificates whose public keys are pinned for the cloud API
// host; the resources folder when unset.
inline constexpr const char* kCertificatesDir = "cloud.certificatesDir";
// The OAuth 2 client secret (default in resources/Settings.json).
inline constexpr const char* kOAuthClientSecret = "cloud.oauth.clientSecret";
// Seconds: per-request time-out and whole-exchange time-out of the session.
inline constexpr const char* kRequestTimeout = "cloud.requestTimeout";
inline constexpr const char* kResourceTimeout = "cloud.resourceTimeout";

// The platform's default request time-out: 60 s.
double requestTimeoutSeconds();
// 100 s for the whole exchange of a session request.
double resourceTimeoutSeconds();
std::string oauthClientSecret();
std::string certificatesDir();

}  // namespace cloud_settings
