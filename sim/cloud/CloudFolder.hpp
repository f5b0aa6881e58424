#pragma once
// The simulated cloud's folder for its certificate and key: "razad-cloud-<n>"
// in a parent folder (the system's temporary folder), removed when the object
// goes.
//
// A process that ends without its destructors (a kill, Ctrl-C, a test child
// that exits at a chosen write) cannot remove its folder, so each folder holds
// a file, ".owner", locked (flock) for as long as the object lives; the lock
// goes with the process however it ends. Making a folder first removes every
// "razad-cloud-" folder of the parent whose ".owner" no one holds. A folder
// without that file (still being made, or made by an older build) is left
// alone.
#include <filesystem>
#include <string>

namespace sim {

class CloudFolder {
 public:
  // Throws std::runtime_error when the folder cannot be made.
  explicit CloudFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path());
  ~CloudFolder();
  CloudFolder(const CloudFolder&) = delete;
  CloudFolder& operator=(const CloudFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int owner_ = -1;  // the locked ".owner" file, open for the folder's life
};

// Removes the "razad-cloud-" folders of `parent` that no living process owns.
void removeStaleCloudFolders(const std::filesystem::path& parent);

}  // namespace sim
