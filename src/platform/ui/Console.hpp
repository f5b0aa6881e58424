#pragma once
// The debug console: lines that code prints for a developer (not the log
// file). Kept for tests; echoed to the platform log (channel "console") when
// `echo` is set. Any thread may print.
#include <mutex>
#include <string>
#include <vector>

namespace platform::ui {

class Console {
 public:
  static Console& shared();
  void print(const std::string& line);
  std::vector<std::string> lines() const;
  void clear();
  void setEcho(bool echo);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  bool echo_ = false;
};

}  // namespace platform::ui
