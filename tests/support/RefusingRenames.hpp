#pragma once
// Refuses, for as long as the guard lives, every rename (through the file
// manager: atomic writes and files set aside) of a path that contains a
// given text, as a folder that may not be changed would; other renames
// happen. The real call comes back when the guard goes, also when a failing
// assertion ends the test early.
//
//   razad_test::RefusingRenames refused("KastrelSS.sqlite3");
#include <cstdio>
#include <string>

#include "platform/FileManager.hpp"

namespace razad_test {

class RefusingRenames {
 public:
  explicit RefusingRenames(std::string part) {
    platform::detail::setRenameHookForTesting([part = std::move(part)](const std::string& from, const std::string& to) {
      return from.find(part) != std::string::npos ? -1 : std::rename(from.c_str(), to.c_str());
    });
  }
  ~RefusingRenames() { platform::detail::setRenameHookForTesting(nullptr); }
  RefusingRenames(const RefusingRenames&) = delete;
  RefusingRenames& operator=(const RefusingRenames&) = delete;
};

}  // namespace razad_test
