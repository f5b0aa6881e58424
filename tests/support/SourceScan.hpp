#pragma once
// Reading the project's own sources, for the tests that check what the code
// says about itself (the seam map, the scene registration, the transition
// tables).
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace razad_test {

inline std::string readSource(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The source tree's folder `relative` (under the checkout's root).
inline std::filesystem::path sourcePath(const std::string& relative) {
  return std::filesystem::path(RAZAD_SOURCE_DIR) / relative;
}

// Calls `visit` with the path and text of every .hpp and .cpp file under
// `folder`, at any depth.
inline void forEachSource(const std::filesystem::path& folder,
                          const std::function<void(const std::filesystem::path&, const std::string&)>& visit) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const auto extension = entry.path().extension();
    if (!entry.is_regular_file() || (extension != ".hpp" && extension != ".cpp")) continue;
    visit(entry.path(), readSource(entry.path()));
  }
}

}  // namespace razad_test
