#pragma once
// Holds the lines written to the platform log while it lives (all channels,
// or only `channel`), and puts the default sink back when it goes, also when
// an assertion leaves the test early. Lines may come from any thread.
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Log.hpp"

namespace razad_test {

class CapturedLog {
 public:
  explicit CapturedLog(std::optional<std::string> channel = std::nullopt) : channel_(std::move(channel)) {
    platform::Log::setSink([this](std::string_view channel, std::string_view line) {
      if (channel_ && channel != *channel_) return;
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  ~CapturedLog() { platform::Log::restoreDefault(); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Whether any line holds `text`.
  bool contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  std::optional<std::string> channel_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace razad_test
