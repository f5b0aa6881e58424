#pragma once
// A home folder made for one run of the launcher in the system's temporary
// folder, named after `prefix` ("razad-home", "razad-crawl"), and removed
// with everything in it when the object goes, or on Ctrl-C or SIGTERM when
// the run cannot stop in time (SignalStop). A run killed outright leaves it;
// the next run that makes one of the same prefix removes it
// (platform::OwnedFolder). Empty when the folder could not be made; the
// caller then keeps the home it had.
#include <optional>
#include <string>

#include "platform/OwnedFolder.hpp"

namespace razad {

class TemporaryHome {
 public:
  explicit TemporaryHome(const char* prefix);
  ~TemporaryHome();
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;

  bool made() const { return folder_ && folder_->made(); }
  const std::string& path() const;

 private:
  std::optional<platform::OwnedFolder> folder_;
};

}  // namespace razad
