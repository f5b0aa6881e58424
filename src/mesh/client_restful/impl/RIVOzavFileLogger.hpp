#pragma once
// The mesh cloud client's own log: "zuzozev.log" in the documents folder,
// appended to across launches, one line per call, each line also written to
// the platform log channel "zuzozev". A line reads
//   <date> [<level name>] <<tag>-<function>:<line>> <message>
// with the date as "yyyy-MM-dd'T'HH.mm.ss.SSS" in local time on the run
// loop's clock. The level name is that of the logger's own threshold, not of
// the message (every line of this system reads "[Debug]").
//
// Thread-safe: any thread may log; a line reaches the file whole. The file
// stays open for the life of the logger and is flushed after every call.
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

enum RIVOzavLogLevel : uint32_t {
  kRIVOzavLogInfo = 0,
  kRIVOzavLogDebug = 1,
  kRIVOzavLogWarn = 2,
  kRIVOzavLogError = 3,
  kRIVOzavLogNone = 4,
};

class RIVOzavFileLogger {
 public:
  static RIVOzavFileLogger& sharedInstance();

  // `tag` is the caller's source file name, `function` its operation.
  void log(std::string_view tag, uint32_t level, std::string_view function, int line, std::string_view message);

  // The name of the logger's own level: "Info", "Debug", "Warn", "Error",
  // "None", else "default".
  std::string getLogLevelStr() const;
  // Free memory in megabytes, or -1.0 when it cannot be read.
  static double freeMemory();

  uint32_t logLevel() const;
  void setLogLevel(uint32_t level);
  const std::string& logFilePath() const { return path_; }

  RIVOzavFileLogger();
  ~RIVOzavFileLogger();
  RIVOzavFileLogger(const RIVOzavFileLogger&) = delete;
  RIVOzavFileLogger& operator=(const RIVOzavFileLogger&) = delete;

 private:
  mutable std::mutex mutex_;
  uint32_t logLevel_ = kRIVOzavLogDebug;
  std::string path_;
  std::FILE* file_ = nullptr;  // absent when the file cannot be opened
};

// The file name of a source path, the tag of a log line.
constexpr std::string_view rivozavSourceFileName(std::string_view path) {
  auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

#define RIVOZAV_LOG(level, message) \
  RIVOzavFileLogger::sharedInstance().log(rivozavSourceFileName(__FILE__), (level), __func__, __LINE__, (message))
