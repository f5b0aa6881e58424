// The toolbox's folder listing, caches folder and JSON text.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "mesh/app/DIZUtilities.hpp"
#include "platform/FileManager.hpp"
#include "platform/Json.hpp"
#include "platform/Log.hpp"
#include "platform/Settings.hpp"

std::optional<std::vector<std::string>> DIZUtilities::getFilesAtPath(const std::string& path) {
  std::error_code error;
  // The error_code form reports a missing or unreadable folder as nullopt instead of throwing.
  std::filesystem::directory_iterator it(path, error);
  if (error) return std::nullopt;
  std::vector<std::string> names;
  // Only the last path component is kept, for files and folders alike, and subfolders are not
  // entered.
  for (const auto& entry : it) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  platform::Log::write("DIZUtilities", "[getFilesAtPath] files count: " + std::to_string(names.size()));
  for (size_t i = 0; i < names.size(); ++i)
    platform::Log::write("DIZUtilities", "[getFilesAtPath] file #" + std::to_string(i + 1) + ": " + names[i]);
  return names;
}

std::string DIZUtilities::createFile(const std::optional<std::string>& name) {
  // The folder is the caches directory plus the bundle identifier setting, or its default, and is
  // created when missing. A name is only appended; no file is made.
  const std::string folder = platform::FileManager::cachesDir() + "/" +
                             platform::Settings::string(kBundleIdentifierSetting, kDefaultBundleIdentifier);
  if (!platform::FileManager::exists(folder)) platform::FileManager::createDirectories(folder);
  return name ? folder + "/" + *name : folder;
}

std::string DIZUtilities::createJSONstringFromDictionary(const platform::Value::Map& dictionary) {
  try {
    // Indents by two spaces, leaves non-ASCII text unescaped and replaces invalid UTF-8 instead of
    // throwing. Any other exception gives an empty string.
    return platform::jsonFromValue(platform::Value(dictionary))
        .dump(2, ' ', false, platform::Json::error_handler_t::replace);
  } catch (const std::exception&) {
    return {};
  }
}
