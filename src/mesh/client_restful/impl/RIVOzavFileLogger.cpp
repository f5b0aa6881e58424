/*
 * Writes each log call whose level reaches the threshold as one timestamped line. The line goes to
 * a private log file opened once for appending and to the platform console channel. A single mutex
 * guards the threshold and the file, so lines from different threads never interleave. The file is
 * flushed at the end of every call, including calls that were filtered out.
 */
#include "mesh/client_restful/impl/RIVOzavFileLogger.hpp"

#include <unistd.h>

#include <cmath>
#include <ctime>

#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"

namespace {

constexpr const char* kLogFileName = "zuzozev.log";
constexpr const char* kConsoleChannel = "zuzozev";

// "yyyy-MM-dd'T'HH.mm.ss.SSS" in the local time zone.
std::string logDate(double epochSeconds) {
  double whole = std::floor(epochSeconds);
  // Rounding can reach 1000 ms: 12.9996 s gives lround(999.6) = 1000, which carries into whole =
  // 13 and millis = 0.
  auto millis = static_cast<int>(std::lround((epochSeconds - whole) * 1000.0));
  if (millis >= 1000) {
    whole += 1;
    millis -= 1000;
  }
  std::time_t seconds = static_cast<std::time_t>(whole);
  std::tm tm{};
  // localtime_r converts to the local time zone without a shared static buffer, so concurrent
  // loggers do not clobber each other.
  localtime_r(&seconds, &tm);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d.%02d.%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return text;
}

// Any value outside the five levels is named "default".
std::string levelName(uint32_t level) {
  switch (level) {
    case kRIVOzavLogInfo: return "Info";
    case kRIVOzavLogDebug: return "Debug";
    case kRIVOzavLogWarn: return "Warn";
    case kRIVOzavLogError: return "Error";
    case kRIVOzavLogNone: return "None";
    default: return "default";
  }
}

}  // namespace

RIVOzavFileLogger& RIVOzavFileLogger::sharedInstance() {
  return platform::ResettableSingleton<RIVOzavFileLogger>::get();
}

RIVOzavFileLogger::RIVOzavFileLogger() : path_(platform::FileManager::documentsDir() + "/" + kLogFileName) {
  platform::Log::write(kConsoleChannel, "File path = " + path_);
  platform::FileManager::createDirectories(platform::FileManager::documentsDir());
  // The file is made (or closed down to) 0600 before it is opened, whatever
  // the umask; "a" then appends to it.
  if (platform::FileManager::makePrivate(path_)) file_ = std::fopen(path_.c_str(), "a");
}

RIVOzavFileLogger::~RIVOzavFileLogger() {
  if (file_) std::fclose(file_);
}

uint32_t RIVOzavFileLogger::logLevel() const {
  std::lock_guard lock(mutex_);
  return logLevel_;
}

void RIVOzavFileLogger::setLogLevel(uint32_t level) {
  std::lock_guard lock(mutex_);
  logLevel_ = level;
}

std::string RIVOzavFileLogger::getLogLevelStr() const { return levelName(logLevel()); }

double RIVOzavFileLogger::freeMemory() {
  // Available physical pages times the page size, divided by 1048576 to give megabytes. It is -1.0
  // when sysconf fails.
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages < 0 || pageSize <= 0) return -1.0;
  return static_cast<double>(pages) * static_cast<double>(pageSize) / 1048576.0;
}

void RIVOzavFileLogger::log(std::string_view tag, uint32_t level, std::string_view function, int line,
                            std::string_view message) {
  std::lock_guard lock(mutex_);
  // A message passes when its level is not below the threshold. With the Debug (1) threshold, Info
  // (0) is dropped and Warn (2) is kept.
  if (logLevel_ <= level) {
    // The bracketed name is the threshold's level, not the message's level.
    std::string prefix = logDate(platform::RunLoop::main().now()) + " [" + levelName(logLevel_) + "]";
    // Free memory is added to the prefix only while the threshold is Info.
    if (logLevel_ == kRIVOzavLogInfo) {
      char memory[64];
      std::snprintf(memory, sizeof memory, "[freeMem:%lf]", freeMemory());
      prefix += memory;
    }
    prefix += " <" + std::string(tag) + "-" + std::string(function) + ":" + std::to_string(line) + "> ";
    std::string text = prefix + std::string(message);
    if (file_) {
      std::fwrite(text.data(), 1, text.size(), file_);
      std::fputc('\n', file_);
    }
    platform::Log::write(kConsoleChannel, text);
  }
  // The flush runs on every call, even when the message was filtered out.
  if (file_) std::fflush(file_);
}
