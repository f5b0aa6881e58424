#pragma once
// The sink that keeps usage events on the phone, in a plain-text file a
// person can read: <home>/Library/UsageEvents.log, one event a line,
//   <UTC time "yyyy-MM-dd HH:mm:ss.SSS"> <name>[ <parameters as JSON>]
// with the parameters left out when the event has none ("{}" when it has an
// empty map). A parameter whose name says it holds a secret (a password, a
// token, a key, a pass phrase, a one-time password) is written as
// "[redacted]": no secret reaches the file, whatever a caller passes.
#include <mutex>
#include <optional>
#include <string>

#include "utilities/UsageReportSink.hpp"

class UsageEventFile : public UsageReportSink {
 public:
  static constexpr const char* kFileName = "UsageEvents.log";
  static constexpr const char* kRedacted = "[redacted]";

  // The file under the current home folder.
  static std::string defaultPath();
  explicit UsageEventFile(std::string path = defaultPath());

  void logEvent(const std::string& name, const std::optional<platform::Value::Map>& parameters) override;
  const std::string& path() const { return path_; }

  // Whether a parameter of this name is kept out of the file.
  static bool isSecretParameter(const std::string& name);
  // The line written for one event (without the line break).
  static std::string line(double epochSeconds, const std::string& name,
                          const std::optional<platform::Value::Map>& parameters);

 private:
  std::string path_;
  std::mutex mutex_;
};
