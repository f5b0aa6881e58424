#include "sim/cloud/CloudFolder.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <random>
#include <stdexcept>

namespace sim {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "razad-cloud-";
constexpr const char* kOwner = ".owner";
// The owner file's name until it is locked: a sweep never sees it unlocked.
constexpr const char* kOwnerBeingMade = ".owner-new";

// The file `path` opened and locked for this process; -1 when it cannot be
// opened or another holds it.
int lockFile(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

void removeStaleCloudFolders(const fs::path& parent) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(parent, ec)) {
    if (entry.path().filename().string().rfind(kPrefix, 0) != 0 || !entry.is_directory(ec)) continue;
    const int owner = lockFile(entry.path() / kOwner, O_RDONLY);
    if (owner < 0) continue;  // owned by a living process, or not ours to judge
    fs::remove_all(entry.path(), ec);
    ::close(owner);
  }
}

CloudFolder::CloudFolder(const fs::path& parent) {
  removeStaleCloudFolders(parent);
  std::random_device random;
  for (int attempt = 0; attempt < 16 && path_.empty(); ++attempt) {
    const fs::path folder = parent / (kPrefix + std::to_string(random()));
    std::error_code ec;
    if (!fs::create_directory(folder, ec)) continue;
    owner_ = lockFile(folder / kOwnerBeingMade, O_RDWR | O_CREAT | O_EXCL);
    if (owner_ < 0 || ::rename((folder / kOwnerBeingMade).c_str(), (folder / kOwner).c_str()) != 0) {
      if (owner_ >= 0) ::close(owner_);
      owner_ = -1;
      fs::remove_all(folder, ec);
      break;
    }
    path_ = folder.string();
  }
  if (path_.empty()) throw std::runtime_error("simulated cloud: cannot make a folder for its certificate");
}

CloudFolder::~CloudFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
  ::close(owner_);
}

}  // namespace sim
