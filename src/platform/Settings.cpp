#include "platform/Settings.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/Json.hpp"
#include "platform/Log.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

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

std::string executableDir() {
  std::error_code ec;
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

std::string locateResources(const std::map<std::string, std::string>& overrides) {
  if (auto it = overrides.find("resources.dir"); it != overrides.end()) return it->second;
  if (const char* env = std::getenv("RAZAD_RESOURCES"); env && *env) return env;
  std::error_code ec;
  for (fs::path dir = executableDir(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::is_directory(dir / "resources", ec)) return (dir / "resources").string();
    if (dir == dir.parent_path()) break;
  }
  return "resources";
}

void loadLocked(Store& s) {
  if (s.loaded) return;
  s.fromFiles.clear();
  mergeFile((fs::path(locateResources(s.overrides)) / "Settings.json").string(), s.fromFiles);
  if (const char* env = std::getenv("RAZAD_SETTINGS"); env && *env) mergeFile(env, s.fromFiles);
  s.loaded = true;
}

}  // namespace

std::optional<std::string> Settings::find(const std::string& key) {
  auto& s = store();
  std::lock_guard lock(s.mutex);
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
  if (*v == "true" || *v == "1" || *v == "yes") return true;
  if (*v == "false" || *v == "0" || *v == "no") return false;
  return fallback;
}

void Settings::set(const std::string& key, const std::string& value) {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  s.overrides[key] = value;
  if (key == "resources.dir") s.loaded = false;
}

void Settings::unset(const std::string& key) {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  s.overrides.erase(key);
  if (key == "resources.dir") s.loaded = false;
}

void Settings::reset() {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  s.overrides.clear();
  s.fromFiles.clear();
  s.loaded = false;
}

std::string Settings::resourcesDir() {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  return locateResources(s.overrides);
}

std::string Settings::resourcePath(const std::string& name) {
  return (fs::path(resourcesDir()) / name).string();
}

}  // namespace platform
