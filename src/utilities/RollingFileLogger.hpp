#pragma once
// A rolling file logger: lines go to the newest file of its folder; a new file
// starts when the current one would pass `maximumFileSize` or is older than
// `rollingFrequency` seconds, and only the newest `maximumNumberOfLogFiles`
// files are kept. Files are named "razad <yyyy-MM-dd--HH-mm-ss-SSS>.log" in
// the process's local time, so that their names sort by age.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LogFileInfo {
  std::string filePath;
  std::string fileName;
  double creationDate = 0;  // seconds since 1970
  uint64_t fileSize = 0;
};

class RollingFileLogger {
 public:
  explicit RollingFileLogger(std::string directory);

  uint64_t maximumFileSize = 1024 * 1024;  // bytes
  double rollingFrequency = 86400;         // seconds
  size_t maximumNumberOfLogFiles = 5;

  // Appends "yyyy/MM/dd HH:mm:ss:SSS [level] function: message" and a line break.
  void logMessage(std::string_view level, std::string_view function, std::string_view message, double time);
  // This logger's files, newest first.
  std::vector<LogFileInfo> sortedLogFileInfos() const;
  const std::string& directory() const { return directory_; }

 private:
  void rollIfNeeded(size_t incoming, double time);
  void deleteOldFiles();

  std::string directory_;
  std::optional<LogFileInfo> current_;
};
