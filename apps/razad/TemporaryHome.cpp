/*
 * Wraps an OwnedFolder in the system temporary folder and keeps it named to removeOnSignal() only
 * while the folder exists.
 */
#include "apps/razad/TemporaryHome.hpp"

#include <filesystem>

#include "apps/razad/SignalStop.hpp"

namespace razad {

TemporaryHome::TemporaryHome(const char* prefix) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::temp_directory_path(ec);
  // With no temporary folder nothing is made: made() is false and path() returns the empty string.
  if (ec) return;
  folder_.emplace(parent, std::string(prefix) + "-");
  if (made()) removeOnSignal(path());
}

TemporaryHome::~TemporaryHome() {
  if (!made()) return;
  const std::string folder = path();
  folder_.reset();  // removed before it is forgotten
  forgetOnSignal(folder);
}

const std::string& TemporaryHome::path() const {
  static const std::string none;
  return made() ? folder_->path() : none;
}

}  // namespace razad
