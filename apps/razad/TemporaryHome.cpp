#include "apps/razad/TemporaryHome.hpp"

#include <stdlib.h>

#include <filesystem>

namespace razad {

TemporaryHome::TemporaryHome(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TemporaryHome::~TemporaryHome() {
  std::error_code ec;
  if (made()) std::filesystem::remove_all(path_, ec);
}

}  // namespace razad
