/*
 * Keeps two independent logs behind one static interface. The daily file under Documents/Log is
 * named by startLog, and each log call opens, appends to and closes it. The rolling logger is
 * installed by setup and fed by info, debug, warning and error, filtered by the level bits. Both
 * paths share one LogState in a resettable singleton, guarded by its mutex. The daily file path
 * copies the file name under the lock but does its file I/O outside it. Lines are dropped until
 * startLog has created the file, and severity calls are dropped until setup has set the level
 * bits.
 */
#include "utilities/NWLog.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <system_error>

#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/Singletons.hpp"
#include "utilities/DateText.hpp"
#include "utilities/TimeUtil.hpp"

namespace {

// Folder under the documents directory that holds the daily files.
constexpr const char* kLogFolderName = "Log";
constexpr size_t kBannerAsterisks = 109;
// 1024 * 1024 = 1,048,576 bytes.
constexpr uint64_t kRollingFileSize = 1024 * 1024;  // bytes per rolling file

// Bits of the dynamic log level.
constexpr unsigned kErrorBit = 1;
// The bits combine: setup with debug gives 15, which lets all four severities through; otherwise
// it gives 3, which lets only error and warning through.
constexpr unsigned kWarningBit = 2;
constexpr unsigned kInfoBit = 4;
constexpr unsigned kDebugBit = 8;

// Every field is read and written only while `mutex` is held.
struct LogState {
  std::mutex mutex;
  // Unset until startLog, and while unset logFileURL returns nullopt, so log drops its line.
  std::optional<std::string> currentFileName;
  // Null until setup, and each setup replaces it.
  std::unique_ptr<RollingFileLogger> fileLogger;
  bool consoleLogger = false;
  // 0 until setup, which filters out every severity call.
  unsigned dynamicLevel = 0;
  // Set while a write failure is being reported, so that a report that fails
  // in turn is not reported again.
  bool reportingWriteFailure = false;
};

LogState& state() { return platform::ResettableSingleton<LogState>::get(); }

// Appends to an existing file; false (with the reason) when it cannot be
// opened or written.
bool appendToExistingFile(const std::string& path, const std::string& bytes, std::string& reason) {
  // Without O_CREAT a missing file fails here, so only a file that startLog made can receive
  // lines. O_APPEND places every write at the current end.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) {
    reason = std::generic_category().message(errno);
    return false;
  }
  size_t done = 0;
  bool ok = true;
  // Loops because write may store fewer bytes than asked. An interrupted call is retried, and any
  // other failure, or a write of zero bytes, stops the loop with errno's text as the reason.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reason = std::generic_category().message(errno);
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // A failing close becomes the reason only when the writes succeeded, so the first failure's
  // reason is the one kept.
  if (::close(fd) != 0 && ok) {
    reason = std::generic_category().message(errno);
    ok = false;
  }
  return ok;
}

// Reports a failed append through log itself, once. The flag is set and cleared under the lock,
// but log runs without it: log reaches logFileURL, which takes the same non-recursive mutex.
void reportWriteFailure(const std::string& reason) {
  {
    std::lock_guard lock(state().mutex);
    if (state().reportingWriteFailure) return;
    state().reportingWriteFailure = true;
  }
  // If this report cannot be appended either, the nested reportWriteFailure sees the flag and
  // returns, so the failures stop here.
  NWLog::log("Location Write Error: " + reason, LogCategory::error);
  std::lock_guard lock(state().mutex);
  state().reportingWriteFailure = false;
}

void feedRollingLogger(unsigned bit, const char* level, const char* function, const std::string& msg) {
  std::lock_guard lock(state().mutex);
  LogState& s = state();
  // For example, after a release setup the level is 3, and 3 & 4 (info) is 0, so the line is
  // dropped.
  if ((s.dynamicLevel & bit) == 0) return;
  double time = TimeUtil::now();
  if (s.fileLogger) s.fileLogger->logMessage(level, function, msg, time);
  if (s.consoleLogger) {
    // Console lines carry milliseconds and the fixed function label, for example "… info(msg:):
    // text".
    platform::Log::write("NWLog", DateText::format(time, "yyyy-MM-dd HH:mm:ss.SSS") + " " + function + ": " + msg);
  }
}

}  // namespace

std::string NWLog::timestamp() { return DateText::format(TimeUtil::now(), "dd-MM-yyyy HH:mm:ss.SSS"); }

// Copies the name under the lock, then does every file system call outside it. For a name "day",
// the result is "<documents>/Log/day.txt". Returns nullopt with no name, no documents directory,
// or a log folder that cannot be created.
std::optional<std::string> NWLog::logFileURL() {
  std::optional<std::string> name;
  {
    std::lock_guard lock(state().mutex);
    name = state().currentFileName;
  }
  // Before any file system call: most lines come before a log is started.
  if (!name) return std::nullopt;
  std::string documents = platform::FileManager::documentsDir();
  if (documents.empty()) return std::nullopt;
  std::string folder = documents + "/" + kLogFolderName;
  if (!platform::FileManager::exists(folder) && !platform::FileManager::createDirectories(folder))
    return std::nullopt;
  return folder + "/" + *name + ".txt";
}

// With category text "x" and message "m", the line is "\n<timestamp>: x: m". The leading break is
// why the file begins with an empty line and ends without one.
void NWLog::log(const std::optional<std::string>& message, LogCategory category) {
  if (!message || message->empty()) return;
  auto path = logFileURL();
  if (!path || !platform::FileManager::exists(*path)) return;

  std::string line = "\n" + timestamp() + ": " + std::string(text(category)) + ": " + *message;
  std::string reason;
  // When the fallback also fails, the reason reported is the one from the first attempt.
  if (appendToExistingFile(*path, line, reason)) return;
  // The fallback appends as well: the lines already in the file stay.
  if (platform::FileManager::appendText(*path, line)) return;
  reportWriteFailure(reason);
}

// The name is stored even when the path cannot be formed, so later log calls try the same name
// again.
void NWLog::startLog(const std::string& fileName) {
  {
    std::lock_guard lock(state().mutex);
    state().currentFileName = fileName;
  }
  auto path = logFileURL();
  if (!path) return;
  // O_EXCL: only the launch that creates the day's file writes the banner.
  int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);  // private, as every file of the home folder
  // An existing file makes O_EXCL fail, so a second start with the same name writes no banner. A
  // file that cannot be created is skipped the same way.
  if (fd < 0) return;
  ::close(fd);
  // The banner time is formatted in UTC with a literal " +0000" appended.
  std::string started = DateText::format(TimeUtil::now(), "yyyy-MM-dd HH:mm:ss", DateText::Zone::utc) + " +0000";
  log("Log started at " + started + " " + std::string(kBannerAsterisks, '*'), LogCategory::initialzing);
}

// Reads the whole daily file. Returns nullopt without a path or when the read fails.
std::optional<platform::Bytes> NWLog::logData() {
  auto path = logFileURL();
  if (!path) return std::nullopt;
  platform::Bytes bytes;
  if (!platform::FileManager::readFile(*path, bytes)) return std::nullopt;
  return bytes;
}

// The logger is built outside the lock and swapped in under it. A negative file count becomes 0. A
// non-debug call sets only the level and leaves consoleLogger as it was.
void NWLog::setup(NWDebugLevel level, int maximumNumberOfLogFiles, double rollingFrequencySeconds) {
  auto logger = std::make_unique<RollingFileLogger>(platform::FileManager::cachesDir() + "/Logs");
  logger->maximumFileSize = kRollingFileSize;
  logger->rollingFrequency = rollingFrequencySeconds;
  logger->maximumNumberOfLogFiles = static_cast<size_t>(std::max(maximumNumberOfLogFiles, 0));
  std::lock_guard lock(state().mutex);
  LogState& s = state();
  s.fileLogger = std::move(logger);
  if (level == NWDebugLevel::debug) {
    s.dynamicLevel = kErrorBit | kWarningBit | kInfoBit | kDebugBit;
    s.consoleLogger = true;
  } else {
    s.dynamicLevel = kErrorBit | kWarningBit;
  }
}

void NWLog::info(const std::string& msg) { feedRollingLogger(kInfoBit, "INFO", "info(msg:)", msg); }
void NWLog::debug(const std::string& msg) { feedRollingLogger(kDebugBit, "DEBUG", "debug(msg:)", msg); }
void NWLog::warning(const std::string& msg) { feedRollingLogger(kWarningBit, "WARNING", "warning(msg:)", msg); }
void NWLog::error(const std::string& msg) { feedRollingLogger(kErrorBit, "ERROR", "error(msg:)", msg); }

// Each of the four levels is forwarded to the severity call of the same name.
void NWLog::logAtLevel(const std::string& msg, NWLogLevel level) {
  switch (level) {
    case NWLogLevel::info: info(msg); break;
    case NWLogLevel::debug: debug(msg); break;
    case NWLogLevel::error: error(msg); break;
    case NWLogLevel::warning: warning(msg); break;
  }
}

// Returns the first entry of the rolling logger's sorted list. It is nullopt before setup or when
// the list is empty.
std::optional<LogFileInfo> NWLog::latestLogFileInfo() {
  std::lock_guard lock(state().mutex);
  if (!state().fileLogger) return std::nullopt;
  auto files = state().fileLogger->sortedLogFileInfos();
  if (files.empty()) return std::nullopt;
  return files.front();
}
