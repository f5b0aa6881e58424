#include "apps/razad/TemporaryHome.hpp"

#include <stdlib.h>

#include <filesystem>

#include "apps/razad/SignalStop.hpp"

namespace razad {

TemporaryHome::TemporaryHome(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return;
  path_ = pattern;
  removeOnSignal(path_);
}

TemporaryHome::~TemporaryHome() {
  std::error_code ec;
  if (!made()) return;
  std::filesystem::remove_all(path_, ec);
  forgetOnSignal(path_);
}

}  // namespace razad
