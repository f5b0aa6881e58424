#pragma once
// A folder made for the life of one object in a folder that many processes
// share (the system's temporary folder): "<prefix>XXXXXX", private to its user
// (0700), removed with everything in it when the object goes.
//
// A process that ends without its destructors (a kill, a test child that exits
// at a chosen write) cannot remove its folder, so each folder holds a file,
// ".owner", locked (flock) for as long as the object lives; the lock goes with
// the process however it ends (its descriptor is closed on exec: no program
// the process starts holds it). The file is made as ".owner-new" and renamed
// ".owner" once it is locked. Making a folder first removes every folder of
// the parent named with the same prefix whose owner file (".owner", or, when
// it has none, ".owner-new": its process ended while making it, or has not
// locked it yet) no one holds locked. So a sweep that comes between the
// making of that file and its lock removes a folder still being made; its
// maker then makes another, up to 16 in all. A folder with neither file (made
// an instant ago, or not made here) is left alone, and so is one whose owner
// file is there but cannot be opened.
#include <filesystem>
#include <string>
#include <system_error>

namespace platform {

class OwnedFolder {
 public:
  // Empty path() when the folder cannot be made; failure() says why.
  OwnedFolder(const std::filesystem::path& parent, const std::string& prefix);
  ~OwnedFolder();
  OwnedFolder(const OwnedFolder&) = delete;
  OwnedFolder& operator=(const OwnedFolder&) = delete;

  bool made() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::error_code failure() const { return failure_; }

 private:
  std::string path_;
  std::error_code failure_;
  int owner_ = -1;  // the locked ".owner" file, open for the folder's life
};

// Removes the folders of `parent` named with `prefix` (symbolic links
// passed over) whose owner file no process holds locked, as above.
void removeDeadFolders(const std::filesystem::path& parent, const std::string& prefix);

}  // namespace platform
