#pragma once
// The application log: one plain-text UTF-8 file per day in Documents/Log,
// named at launch (startLog) and kept for the life of the process. Each line
// is a line break, the local time "dd-MM-yyyy HH:mm:ss.SSS", ": ", the
// category's text, ": " and the message, so the file starts with an empty line
// and does not end with a line break. Lines are only appended to a file that
// startLog created; each call opens, appends and closes the file.
//
// Beside it, setup() configures a rolling file logger (and, for debug, the
// console) that the four severity operations feed; their lines never reach
// the daily file.
#include <optional>
#include <string>

#include "app/model/LogCategory.hpp"
#include "platform/Bytes.hpp"
#include "utilities/RollingFileLogger.hpp"

enum class NWDebugLevel { debug, release };
enum class NWLogLevel { info, debug, error, warning };

class NWLog {
 public:
  // Appends one line; nothing happens for an empty message, before startLog
  // or when the day's file is gone.
  static void log(const std::optional<std::string>& message, LogCategory category);
  // Names the day's file (without extension) and, when the file is new,
  // creates it with the start banner.
  static void startLog(const std::string& fileName);
  static std::optional<platform::Bytes> logData();
  // The day's file; makes the log folder when it is missing.
  static std::optional<std::string> logFileURL();
  static std::string timestamp();

  static void setup(NWDebugLevel level, int maximumNumberOfLogFiles, double rollingFrequencySeconds);
  static void info(const std::string& msg);
  static void debug(const std::string& msg);
  static void warning(const std::string& msg);
  static void error(const std::string& msg);
  static void logAtLevel(const std::string& msg, NWLogLevel level);
  static std::optional<LogFileInfo> latestLogFileInfo();
};
