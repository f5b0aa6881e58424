#pragma once
// Settings: every address the system contacts, every protocol constant left to
// the implementer and every built-in secret comes from here, never from a
// literal at the call site. A value is looked up in this order:
//   1. a value set in this process (tests, the launcher);
//   2. the JSON object in the file named by the environment variable
//      RAZAD_SETTINGS (string, number or boolean values);
//   3. resources/Settings.json;
//   4. the default given by the caller.
#include <optional>
#include <string>

namespace platform {

class Settings {
 public:
  static std::string string(const std::string& key, const std::string& fallback);
  static long long integer(const std::string& key, long long fallback);
  static double real(const std::string& key, double fallback);
  static bool boolean(const std::string& key, bool fallback);
  static std::optional<std::string> find(const std::string& key);

  static void set(const std::string& key, const std::string& value);
  static void unset(const std::string& key);
  // Forgets every value set in this process and re-reads the files.
  static void reset();

  // The resources folder: setting "resources.dir", else the environment
  // variable RAZAD_RESOURCES, else "resources" beside the running binary or
  // one of its parents, else "./resources".
  static std::string resourcesDir();
  static std::string resourcePath(const std::string& name);

  // The settings file among the resources.
  static constexpr const char* kSettingsResource = "Settings.json";
  // Says on the "resources" log channel, once per process for each resource,
  // that the resource `name` was not found: the folder looked in and how to
  // name another (RAZAD_RESOURCES). reset() forgets what was said.
  static void reportMissingResource(const std::string& name);
  // The same for a resource that is there but cannot be used, once per
  // process for each file and problem: its file `path` and what is wrong
  // with it (`problem`, e.g. "not a dictionary").
  static void reportUnusableResource(const std::string& name, const std::string& path, const std::string& problem);
  // The same for the resources folder itself, once; true when it is there.
  static bool checkResourcesDir();
};

}  // namespace platform
