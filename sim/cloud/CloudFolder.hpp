#pragma once
// The simulated cloud's folder for its certificate and key: "razad-cloud-..."
// in a parent folder (the system's temporary folder), removed when the object
// goes. The folders that killed processes left there go when the next one is
// made (platform::OwnedFolder).
#include <filesystem>
#include <string>

#include "platform/OwnedFolder.hpp"

namespace sim {

class CloudFolder {
 public:
  // Throws std::runtime_error, with the parent and the reason, when the
  // folder cannot be made.
  explicit CloudFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path());

  const std::string& path() const { return folder_.path(); }

 private:
  platform::OwnedFolder folder_;
};

}  // namespace sim
