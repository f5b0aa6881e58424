#include "utilities/UsageEventFile.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/FileManager.hpp"
#include "platform/RunLoop.hpp"
#include "utilities/DateText.hpp"

namespace {

// Parameter names are compared in lower case with "_", "-" and "." removed,
// so "user_password", "accessToken" and "pass-phrase" are all caught.
constexpr std::array<std::string_view, 9> kSecretWords = {
    "password", "passwd", "passphrase", "token", "secret", "dmkey", "networkkey", "privatekey", "apikey"};

std::string normalised(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '_' || c == '-' || c == '.') continue;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

std::string UsageEventFile::defaultPath() { return platform::FileManager::libraryDir() + "/" + kFileName; }

UsageEventFile::UsageEventFile(std::string path) : path_(std::move(path)) {}

bool UsageEventFile::isSecretParameter(const std::string& name) {
  const std::string n = normalised(name);
  // "otp" and "key" only as a whole word at either end ("otp", "otpCode",
  // "userOtp", "key"), so that names such as "photoPath" stay readable.
  if (n == "key" || n.starts_with("otp") || n.ends_with("otp")) return true;
  return std::any_of(kSecretWords.begin(), kSecretWords.end(),
                     [&](std::string_view word) { return n.find(word) != std::string::npos; });
}

std::string UsageEventFile::line(double epochSeconds, const std::string& name,
                                 const std::optional<platform::Value::Map>& parameters) {
  std::string out = DateText::format(epochSeconds, "yyyy-MM-dd HH:mm:ss.SSS", DateText::Zone::utc) + " " + name;
  if (parameters) {
    platform::Value::Map shown;
    for (const auto& [key, value] : *parameters) shown[key] = isSecretParameter(key) ? platform::Value(kRedacted) : value;
    out += " " + platform::Value(std::move(shown)).toJsonString();
  }
  return out;
}

void UsageEventFile::logEvent(const std::string& name, const std::optional<platform::Value::Map>& parameters) {
  const std::string text = line(platform::RunLoop::main().now(), name, parameters) + "\n";
  std::lock_guard lock(mutex_);
  platform::FileManager::appendText(path_, text);
}
