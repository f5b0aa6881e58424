#pragma once
// The usage- and crash-report platform as start-up uses it: one configuration
// call per launch and the signed-in user's identifier. Nothing leaves the
// phone; the values are kept for whoever asks. Main thread only.
#include <optional>
#include <string>

class CrashReporter {
 public:
  static CrashReporter& shared();

  void configure() { ++configurations_; }
  int configurations() const { return configurations_; }
  void setUserID(std::string userID) { userID_ = std::move(userID); }
  const std::optional<std::string>& userID() const { return userID_; }

 private:
  int configurations_ = 0;
  std::optional<std::string> userID_;
};
