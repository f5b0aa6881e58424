#include "cloud/CloudSettings.hpp"

#include "platform/Settings.hpp"

namespace cloud_settings {

double requestTimeoutSeconds() { return platform::Settings::real(kRequestTimeout, 60.0); }

double resourceTimeoutSeconds() { return platform::Settings::real(kResourceTimeout, 100.0); }

// No secret is held in code: the value comes from the settings files.
std::string oauthClientSecret() { return platform::Settings::string(kOAuthClientSecret, ""); }

std::string certificatesDir() {
  auto dir = platform::Settings::find(kCertificatesDir);
  return dir ? *dir : platform::Settings::resourcesDir();
}

}  // namespace cloud_settings
