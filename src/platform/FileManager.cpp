#include "platform/FileManager.hpp"
#include "platform/SecureClear.hpp"
#include "platform/StaleTemporaries.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

namespace platform {
namespace {

namespace fs = std::filesystem;

struct HomeState {
  std::mutex mutex;
  std::optional<std::string> override;
  std::string prepared;  // the last home whose folders were made
  detail::RenameHook renameHook;
};

HomeState& state() {
  static HomeState* s = new HomeState();
  return *s;
}

std::string homeFromEnvironment() {
  if (const char* v = std::getenv("RAZAD_HOME"); v && *v) return v;
  // The XDG base-directory rules ignore a relative XDG_DATA_HOME.
  if (const char* v = std::getenv("XDG_DATA_HOME"); v && *v == '/') return std::string(v) + "/razad";
  std::string user;
  if (const char* v = std::getenv("HOME"); v && *v) {
    user = v;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    user = pw->pw_dir;
  } else {
    user = ".";
  }
  return user + "/.local/share/razad";
}

constexpr mode_t kPrivateFolderMode = 0700;  // the owner alone lists and enters
constexpr mode_t kPrivateFileMode = 0600;    // the owner alone reads and writes

// Creates every missing folder of `path` readable by the owner alone (the mode
// is set after mkdir, so the umask does not matter); folders that already
// existed keep theirs. True when `path` is a folder at the end; otherwise
// `failure`, when given, says why.
bool makePrivateFolders(const fs::path& path, std::error_code* failure = nullptr) {
  std::error_code ec;
  if (path.empty() || fs::is_directory(path, ec)) return !path.empty();
  if (!makePrivateFolders(path.parent_path(), failure) && !path.parent_path().empty()) return false;
  if (::mkdir(path.c_str(), kPrivateFolderMode) == 0) {
    ::chmod(path.c_str(), kPrivateFolderMode);
  } else if (errno != EEXIST) {
    if (failure) *failure = std::error_code(errno, std::generic_category());
    return false;
  }
  if (fs::is_directory(path, ec)) return true;
  if (failure) *failure = std::make_error_code(std::errc::not_a_directory);  // a file of that name
  return false;
}

// The home folder and its standard sub-folders, each closed to everyone but
// the owner, including a home that already existed (a test's temporary
// folder, $RAZAD_HOME).
void makeFolders(const std::string& home) {
  for (const char* sub : {"Documents/Log", "Library", "Caches", "NWCache"}) makePrivateFolders(fs::path(home) / sub);
  for (const char* sub : {"", "Documents", "Documents/Log", "Library", "Caches", "NWCache"})
    ::chmod((fs::path(home) / sub).c_str(), kPrivateFolderMode);
}

bool writeAll(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

int renameFile(const std::string& from, const std::string& to) {
  detail::RenameHook hook;
  {
    std::lock_guard lock(state().mutex);
    hook = state().renameHook;
  }
  return hook ? hook(from, to) : ::rename(from.c_str(), to.c_str());
}

// Makes a completed rename durable across a power cut.
void syncParentFolder(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string FileManager::home() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::string home = s.override ? *s.override : homeFromEnvironment();
  if (home != s.prepared) {
    makeFolders(home);
    s.prepared = home;
  }
  return home;
}

void FileManager::setHome(const std::string& path) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (path.empty()) {
    s.override.reset();  // back to the environment
    s.prepared.clear();
    return;
  }
  s.override = path;
  makeFolders(path);
  s.prepared = path;
}

std::string FileManager::documentsDir() { return home() + "/Documents"; }
std::string FileManager::logDir() { return home() + "/Documents/Log"; }
std::string FileManager::libraryDir() { return home() + "/Library"; }
std::string FileManager::cachesDir() { return home() + "/Caches"; }
std::string FileManager::nwCacheDir() { return home() + "/NWCache"; }

bool FileManager::exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool FileManager::createDirectories(const std::string& path, std::error_code* failure) {
  return makePrivateFolders(fs::path(path), failure);
}

bool FileManager::makePrivate(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode);
    if (fd < 0) return errno == EEXIST && makePrivate(path);  // made by someone else meanwhile
    const bool ok = ::fchmod(fd, kPrivateFileMode) == 0;
    return (::close(fd) == 0) && ok;
  }
  return ::chmod(path.c_str(), S_ISDIR(st.st_mode) ? kPrivateFolderMode : kPrivateFileMode) == 0;
}

bool FileManager::removeItem(const std::string& path) {
  std::error_code ec;
  auto removed = fs::remove_all(path, ec);
  return !ec && removed > 0;
}

bool FileManager::readFile(const std::string& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  out = std::move(data);
  return true;
}

// Read straight into one buffer of the file's size, with no stream buffer of
// its own and no growth (a file read here may hold keychain items): a buffer
// outgrown by a file that grew meanwhile is cleared before it is let go.
bool FileManager::readText(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return false;
  }
  std::string text(static_cast<size_t>(std::max<off_t>(st.st_size, 0)) + 1, '\0');
  size_t got = 0;
  bool ok = true;
  for (;;) {
    if (got == text.size()) {  // the file grew meanwhile
      reserveCleared(text, text.size());
      text.resize(text.capacity());
    }
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (!ok) {
    clearText(text);
    return false;
  }
  text.resize(got);
  clearText(out);
  out.swap(text);
  return true;
}

bool FileManager::writeAtomically(const std::string& path, std::string_view data, unsigned mode) {
  std::string temp = path + std::string(kTemporarySuffixPattern);
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // created with mode 0600
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, static_cast<mode_t>(mode & 07777)) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = renameFile(temp, path) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  syncParentFolder(path);
  return true;
}

bool FileManager::appendText(const std::string& path, std::string_view data) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kPrivateFileMode);
  if (fd < 0) return false;
  // A file made by an earlier version (or under another umask) is closed down too.
  bool ok = ::fchmod(fd, kPrivateFileMode) == 0 && writeAll(fd, data);
  return (::close(fd) == 0) && ok;
}

std::optional<std::string> FileManager::setAside(const std::string& path, const std::string& why,
                                                 const std::vector<std::string>& companions) {
  char stamp[sizeof "20260314T101500Z"];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string aside = path + "." + why + "-" + stamp;
  // Two in the same second: the earlier one is kept too.
  for (int n = 2; exists(aside); ++n) aside = path + "." + why + "-" + stamp + "-" + std::to_string(n);
  if (renameFile(path, aside) != 0) return std::nullopt;
  for (const auto& suffix : companions)
    if (exists(path + suffix)) renameFile(path + suffix, aside + suffix);
  syncParentFolder(path);
  return aside;
}

void FileManager::removeSetAside(const std::string& path, const std::string& why,
                                 const std::vector<std::string>& companions, const std::string& keep) {
  const fs::path file(path);
  const std::string prefix = file.filename().string() + "." + why + "-";
  const std::string keptName = keep.empty() ? std::string() : fs::path(keep).filename().string();
  auto kept = [&](const std::string& name) {
    if (keptName.empty()) return false;
    if (name == keptName) return true;
    return std::any_of(companions.begin(), companions.end(),
                       [&](const std::string& suffix) { return name == keptName + suffix; });
  };
  std::vector<std::string> copies;
  std::error_code ec;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && !kept(name)) copies.push_back(entry.path().string());
  }
  for (const auto& copy : copies) removeItem(copy);
}

namespace detail {
void setRenameHookForTesting(RenameHook hook) {
  std::lock_guard lock(state().mutex);
  state().renameHook = std::move(hook);
}
}  // namespace detail

}  // namespace platform
