#include "platform/OwnedFolder.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOwner = ".owner";
constexpr const char* kOwnerBeingMade = ".owner-new";
// Folders made one after another when a sweep takes each before it is locked.
constexpr int kAttempts = 16;

enum class Owner { none, living, dead };

// Whose the owner file `path` is. A dead owner's file comes back open and
// locked in `fd`, so that nobody takes it while it is removed.
Owner ownerOf(const fs::path& path, int& fd) {
  fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Owner::none : Owner::living;  // not ours to judge
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Owner::dead;
  ::close(fd);
  fd = -1;
  return Owner::living;
}

}  // namespace

void removeDeadFolders(const fs::path& parent, const std::string& prefix) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(parent, ec)) {
    if (entry.path().filename().string().rfind(prefix, 0) != 0 || !entry.is_directory(ec) || entry.is_symlink(ec))
      continue;
    for (const char* name : {kOwner, kOwnerBeingMade}) {
      int fd = -1;
      const Owner owner = ownerOf(entry.path() / name, fd);
      if (owner == Owner::none) continue;
      if (owner == Owner::dead) fs::remove_all(entry.path(), ec);
      if (fd >= 0) ::close(fd);
      break;
    }
  }
}

OwnedFolder::OwnedFolder(const fs::path& parent, const std::string& prefix) {
  removeDeadFolders(parent, prefix);
  for (int attempt = 0; attempt < kAttempts && path_.empty(); ++attempt) {
    std::string folder = (parent / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(folder.data())) {
      failure_ = std::error_code(errno, std::generic_category());
      return;
    }
    const std::string beingMade = folder + "/" + kOwnerBeingMade;
    owner_ = ::open(beingMade.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A sweep (of another process, or of another thread) may take the folder
    // between the owner file's making and its lock: then the next one.
    if (owner_ >= 0 && ::flock(owner_, LOCK_EX | LOCK_NB) == 0 &&
        ::rename(beingMade.c_str(), (folder + "/" + kOwner).c_str()) == 0) {
      path_ = folder;
      return;
    }
    failure_ = std::error_code(errno, std::generic_category());
    if (owner_ >= 0) ::close(owner_);
    owner_ = -1;
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
}

OwnedFolder::~OwnedFolder() {
  if (!made()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
  ::close(owner_);
}

}  // namespace platform
