#pragma once
// Refuses, for as long as the guard lives, every rename (through the file
// manager: atomic writes and files set aside) of a path that contains a
// given text (or of any of several), as a folder that may not be changed would; other renames
// happen. The real call comes back when the guard goes, also when a failing
// assertion ends the test early.
//
//   razad_test::RefusingRenames refused("KastrelSS.sqlite3");
#include <cstdio>
#include <string>
#include <vector>

#include "platform/FileManager.hpp"

namespace razad_test {

class RefusingRenames {
 public:
  explicit RefusingRenames(std::string part) : RefusingRenames(std::vector<std::string>{std::move(part)}) {}
  // Refuses the renames of paths that contain any of `parts`.
  explicit RefusingRenames(std::vector<std::string> parts) {
    platform::detail::setRenameHookForTesting(
        [parts = std::move(parts)](const std::string& from, const std::string& to) {
          for (const auto& part : parts)
            if (from.find(part) != std::string::npos) return -1;
          return std::rename(from.c_str(), to.c_str());
        });
  }
  ~RefusingRenames() { platform::detail::setRenameHookForTesting(nullptr); }
  RefusingRenames(const RefusingRenames&) = delete;
  RefusingRenames& operator=(const RefusingRenames&) = delete;
};

}  // namespace razad_test
