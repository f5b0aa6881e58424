#pragma once
// A home folder made for one run of the launcher in the system's temporary
// folder, named after `prefix` ("razad-home", "razad-crawl"), and removed
// with everything in it when the object goes, or on Ctrl-C or SIGTERM when
// the run cannot stop in time (SignalStop). Empty when the folder could not
// be made; the caller then keeps the home it had.
#include <string>

namespace razad {

class TemporaryHome {
 public:
  explicit TemporaryHome(const char* prefix);
  ~TemporaryHome();
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;

  bool made() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace razad
