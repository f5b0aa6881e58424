#pragma once
// The usage- and crash-report platform: one configuration call per launch
// (start-up) and the signed-in user's identifier (start-up with a stored
// user, and the sign-in). Nothing leaves the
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
