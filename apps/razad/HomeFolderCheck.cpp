#include "apps/razad/HomeFolderCheck.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/FileManager.hpp"

namespace razad {
namespace {

// Made and removed at once; the leading dot keeps it out of listings.
constexpr const char* kProbeName = ".razad-write-check";

// The reason a file cannot be written in `folder`, which is made when it is
// missing, or nothing when it can.
std::optional<std::string> cannotWrite(const std::string& folder) {
  std::error_code failure;
  if (!platform::FileManager::createDirectories(folder, &failure)) return failure.message();
  const std::string probe = folder + "/" + kProbeName;
  if (!platform::FileManager::writeAtomically(probe, "")) return "a file cannot be written there";
  ::unlink(probe.c_str());
  return std::nullopt;
}

// The folder std::filesystem::temp_directory_path() answers, named even when
// it is missing: the first of these variables that is set, else /tmp.
std::string temporaryFolder() {
  for (const char* variable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
    if (const char* value = std::getenv(variable)) return value;
  return "/tmp";
}

}  // namespace

bool checkHomeFolderWritable(std::ostream& err) {
  const std::string home = platform::FileManager::home();
  for (const std::string& folder : {home, platform::FileManager::libraryDir(), platform::FileManager::nwCacheDir(),
                                    platform::FileManager::cachesDir(), platform::FileManager::logDir()}) {
    const auto reason = cannotWrite(folder);
    if (!reason) continue;
    err << "razad: cannot write the home folder " << home;
    if (folder != home) err << " (its folder " << folder << ")";
    err << ": " << *reason << ". Set RAZAD_HOME to a folder this user can write.\n";
    return false;
  }
  return true;
}

bool checkTemporaryFolderWritable(std::ostream& err) {
  namespace fs = std::filesystem;
  const std::string folder = temporaryFolder();
  std::error_code failure;
  const fs::file_status status = fs::status(folder, failure);
  std::string reason;
  if (status.type() == fs::file_type::not_found) {
    reason = "there is no such folder";
  } else if (failure) {
    reason = failure.message();
  } else if (!fs::is_directory(status)) {
    reason = "it is not a folder";
  } else {
    // A name of its own: others write in this folder too.
    std::string probe = folder + "/" + kProbeName + "-XXXXXX";
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(probe.c_str());
      return true;
    }
    reason = std::error_code(errno, std::generic_category()).message();
  }
  err << "razad: cannot write the temporary folder " << folder << ": " << reason
      << ". Set TMPDIR to a folder this user can write.\n";
  return false;
}

}  // namespace razad
