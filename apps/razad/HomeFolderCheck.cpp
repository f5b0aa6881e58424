#include "apps/razad/HomeFolderCheck.hpp"

#include <unistd.h>

#include <optional>
#include <string>
#include <system_error>

#include "platform/FileManager.hpp"

namespace razad {
namespace {

// Made and removed at once; the leading dot keeps it out of listings.
constexpr const char* kProbeName = ".razad-write-check";

// The reason a file cannot be written in `folder`, or nothing when it can.
std::optional<std::string> cannotWrite(const std::string& folder) {
  std::error_code failure;
  if (!platform::FileManager::createDirectories(folder, &failure)) return failure.message();
  const std::string probe = folder + "/" + kProbeName;
  if (!platform::FileManager::writeAtomically(probe, "")) return "a file cannot be written there";
  ::unlink(probe.c_str());
  return std::nullopt;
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

}  // namespace razad
