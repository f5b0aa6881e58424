/*
 * Reads settings as text values and gives typed answers, falling back to the caller's default.
 * Values set in this process win. Otherwise the key comes from the resources folder's
 * Settings.json, with the file named by RAZAD_SETTINGS merged over it. That file data is loaded
 * lazily under one lock and cached until "resources.dir" changes or reset() runs. Reports about
 * missing or unusable resources are logged only once per key, under a separate lock.
 */
#include "platform/Settings.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/Json.hpp"
#include "platform/Log.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// overrides always win over fromFiles. loaded says whether fromFiles was built for the current
// resources folder. mutex guards all three.
struct Store {
  std::mutex mutex;
  bool loaded = false;
  std::map<std::string, std::string> overrides;  // set in this process
  std::map<std::string, std::string> fromFiles;  // RAZAD_SETTINGS over resources/Settings.json
};

Store& store() {
  static Store s;
  return s;
}

// Turns any JSON value into the text the typed getters parse: true becomes "true" and 3 becomes
// "3". Floats use the stream's default six significant digits, so 0.1234567 becomes "0.123457".
// Arrays, objects and null are kept as their JSON text.
std::string scalarText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
  if (v.is_number_float()) {
    std::ostringstream os;
    os << v.get<double>();
    return os.str();
  }
  return v.dump();
}

// An unreadable file adds nothing and is not logged. A bad file is logged and adds nothing. Each
// key overwrites the same key from an earlier merge.
void mergeFile(const std::string& path, std::map<std::string, std::string>& into) {
  std::ifstream in(path);
  if (!in) return;
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string error = "not a JSON object";
  auto json = parseJson(buffer.str(), &error);
  if (!json || !json->is_object()) {
    Log::write("Settings", path + ": " + error + "; its settings are ignored");
    return;
  }
  for (auto it = json->begin(); it != json->end(); ++it) into[it.key()] = scalarText(it.value());
}

// An empty answer on error makes the upward search in locateResources do nothing.
std::string executableDir() {
  std::error_code ec;
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

std::string locateResources(const std::map<std::string, std::string>& overrides) {
  if (auto it = overrides.find("resources.dir"); it != overrides.end()) return it->second;
  if (const char* env = std::getenv("RAZAD_RESOURCES"); env && *env) return env;
  std::error_code ec;
  // For /opt/app/bin/razad this tries /opt/app/bin, /opt/app, /opt and then /.
  for (fs::path dir = executableDir(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::is_directory(dir / "resources", ec)) return (dir / "resources").string();
    // The parent of the root is the root itself, so without this break the loop would never end.
    if (dir == dir.parent_path()) break;
  }
  // This relative path is resolved against the working directory each time it is used.
  return "resources";
}

// What the resources' reports have said, apart from the settings' lock: a
// report may be made while the settings are being read.
struct Reports {
  std::mutex mutex;
  std::set<std::string> said;  // resources folder, or folder and name
};

Reports& reports() {
  static Reports r;
  return r;
}

constexpr const char* kResourcesChannel = "resources";
constexpr const char* kHowToSet = "Set RAZAD_RESOURCES to the folder that holds the application's resources.";
constexpr const char* kHowToReplace = "set RAZAD_RESOURCES to a folder that holds a sound copy.";

// A folder or file as a person can find it: relative paths are made absolute.
std::string shownFolder(const std::string& dir) {
  std::error_code ec;
  auto absolute = fs::absolute(dir, ec);
  return ec ? dir : absolute.lexically_normal().string();
}

// insert fails for a key already seen. The lock is dropped before logging.
void reportOnce(const std::string& key, const std::string& line) {
  {
    auto& r = reports();
    std::lock_guard lock(r.mutex);
    if (!r.said.insert(key).second) return;
  }
  Log::write(kResourcesChannel, line);
}

void reportMissing(const std::string& dir, const std::string& name) {
  // The folder is part of the key, so the same name missing from two folders is reported for each.
  const std::string folder = shownFolder(dir);
  reportOnce(folder + "\n" + name,
             "The resource \"" + name + "\" was not found in " + folder + ". " + kHowToSet);
}

// The caller holds s.mutex. loaded becomes true even when both files are absent or bad, so nothing
// is retried until a reload is forced.
void loadLocked(Store& s) {
  if (s.loaded) return;
  s.fromFiles.clear();
  const std::string dir = locateResources(s.overrides);
  const std::string settingsFile = (fs::path(dir) / Settings::kSettingsResource).string();
  std::error_code ec;
  if (!fs::exists(settingsFile, ec)) reportMissing(dir, Settings::kSettingsResource);
  mergeFile(settingsFile, s.fromFiles);
  // Merged second, so its keys replace those from Settings.json.
  if (const char* env = std::getenv("RAZAD_SETTINGS"); env && *env) mergeFile(env, s.fromFiles);
  s.loaded = true;
}

}  // namespace

std::optional<std::string> Settings::find(const std::string& key) {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  // A key set in this process is answered without loading the files.
  if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
  loadLocked(s);
  if (auto it = s.fromFiles.find(key); it != s.fromFiles.end()) return it->second;
  return std::nullopt;
}

std::string Settings::string(const std::string& key, const std::string& fallback) {
  auto v = find(key);
  return v ? *v : fallback;
}

long long Settings::integer(const std::string& key, long long fallback) {
  auto v = find(key);
  if (!v) return fallback;
  try {
    size_t used = 0;
    // Base 0 reads "0x10" as 16 and "010" as 8. "12abc" stops with used 2, not 5, so the fallback
    // is returned. Out-of-range values throw and also give the fallback.
    long long n = std::stoll(*v, &used, 0);
    return used == v->size() ? n : fallback;
  } catch (...) {
    return fallback;
  }
}

double Settings::real(const std::string& key, double fallback) {
  auto v = find(key);
  if (!v) return fallback;
  try {
    size_t used = 0;
    double d = std::stod(*v, &used);
    return used == v->size() ? d : fallback;
  } catch (...) {
    return fallback;
  }
}

bool Settings::boolean(const std::string& key, bool fallback) {
  auto v = find(key);
  if (!v) return fallback;
  // Matching is case-sensitive: "True" gives the fallback.
  if (*v == "true" || *v == "1" || *v == "yes") return true;
  if (*v == "false" || *v == "0" || *v == "no") return false;
  return fallback;
}

void Settings::set(const std::string& key, const std::string& value) {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  s.overrides[key] = value;
  // Only this key changes where the files come from, so only it forces the next find to reload.
  if (key == "resources.dir") s.loaded = false;
}

void Settings::unset(const std::string& key) {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  s.overrides.erase(key);
  if (key == "resources.dir") s.loaded = false;
}

// Takes the settings lock and then the reports lock, the same order as loadLocked reaching
// reportMissing.
void Settings::reset() {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  s.overrides.clear();
  s.fromFiles.clear();
  s.loaded = false;
  auto& r = reports();
  std::lock_guard reportsLock(r.mutex);
  r.said.clear();
}

// Resolved afresh on each call, reading the environment again, not cached.
std::string Settings::resourcesDir() {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  return locateResources(s.overrides);
}

std::string Settings::resourcePath(const std::string& name) {
  return (fs::path(resourcesDir()) / name).string();
}

void Settings::reportMissingResource(const std::string& name) { reportMissing(resourcesDir(), name); }

void Settings::reportUnusableResource(const std::string& name, const std::string& path,
                                      const std::string& problem) {
  const std::string file = shownFolder(path);
  // The problem is part of the key, so each different problem with one file is reported once.
  reportOnce(file + "\n" + name + "\n" + problem, "The resource \"" + name + "\" at " + file + " could not be used: " + problem +
                                      ". Mend or replace it, or " + kHowToReplace);
}

bool Settings::checkResourcesDir() {
  const std::string dir = resourcesDir();
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  const std::string folder = shownFolder(dir);
  // The key is the folder alone, so each missing folder is logged once until reset().
  reportOnce(folder, "No resources folder: looked in " + folder + ". " + kHowToSet);
  return false;
}

}  // namespace platform
