/*
 * Appends log lines to the file recorded in current_ and rolls to a new timestamped file by size
 * or age. logMessage formats a line and passes its byte length to rollIfNeeded before appending,
 * so current_ is set whenever appendText runs. rollIfNeeded creates the new file and then prunes
 * through deleteOldFiles, which lists the folder's own files, newest first, through
 * sortedLogFileInfos.
 */
#include "utilities/RollingFileLogger.hpp"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/FileManager.hpp"
#include "utilities/DateText.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "razad ";
constexpr std::string_view kSuffix = ".log";

bool isOwnFile(const std::string& name) {
  // The name must be strictly longer than the prefix plus the suffix, so "razad .log", with
  // nothing between, is not taken as one of these files.
  return name.size() > kPrefix.size() + kSuffix.size() && name.compare(0, kPrefix.size(), kPrefix) == 0 &&
         name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

}  // namespace

RollingFileLogger::RollingFileLogger(std::string directory) : directory_(std::move(directory)) {}

std::vector<LogFileInfo> RollingFileLogger::sortedLogFileInfos() const {
  std::vector<LogFileInfo> files;
  std::error_code ec;
  // The error_code overload makes a missing folder yield no entries instead of throwing.
  for (const auto& entry : fs::directory_iterator(directory_, ec)) {
    std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(ec) || !isOwnFile(name)) continue;
    LogFileInfo info;
    info.filePath = entry.path().string();
    info.fileName = name;
    info.fileSize = entry.file_size(ec);
    // Only the current file's creation time is known; every other entry keeps 0.
    if (current_ && current_->filePath == info.filePath) info.creationDate = current_->creationDate;
    files.push_back(std::move(info));
  }
  // Names carry the creation time, so the greatest name is the newest file.
  std::sort(files.begin(), files.end(),
            [](const LogFileInfo& a, const LogFileInfo& b) { return a.fileName > b.fileName; });
  return files;
}

void RollingFileLogger::rollIfNeeded(size_t incoming, double time) {
  if (current_) {
    std::error_code ec;
    auto size = fs::file_size(current_->filePath, ec);
    // A current file that vanished from disk starts a new one.
    bool missing = static_cast<bool>(ec);
    // An empty file takes its first line whatever its length. Example: with a maximum of 1048576
    // bytes, a file at 1048500 bytes plus a 100-byte line totals 1048600, which is over the limit,
    // so the file rolls.
    bool full = !missing && size > 0 && size + incoming > maximumFileSize;
    bool old = time - current_->creationDate >= rollingFrequency;
    if (!missing && !full && !old) return;
  }
  platform::FileManager::createDirectories(directory_);
  std::string stamp = DateText::format(time, "yyyy-MM-dd--HH-mm-ss-SSS");
  std::string name = std::string(kPrefix) + stamp + std::string(kSuffix);
  // Rolls within the same millisecond get "-1", "-2" and so on until the name is free.
  for (int n = 1; platform::FileManager::exists(directory_ + "/" + name); ++n)
    name = std::string(kPrefix) + stamp + "-" + std::to_string(n) + std::string(kSuffix);
  LogFileInfo info;
  info.fileName = name;
  info.filePath = directory_ + "/" + name;
  info.creationDate = time;
  // Appending empty text creates the file, so the listing in deleteOldFiles sees it.
  platform::FileManager::appendText(info.filePath, "");
  current_ = std::move(info);
  deleteOldFiles();
}

void RollingFileLogger::deleteOldFiles() {
  auto files = sortedLogFileInfos();
  // At least one file is kept, so the file just made survives even when the maximum is 0. Example:
  // with 7 files and a keep of 5, the entries at index 5 and 6 are removed.
  size_t keep = std::max<size_t>(maximumNumberOfLogFiles, 1);
  for (size_t i = keep; i < files.size(); ++i) platform::FileManager::removeItem(files[i].filePath);
}

void RollingFileLogger::logMessage(std::string_view level, std::string_view function, std::string_view message,
                                   double time) {
  std::string line = DateText::format(time, "yyyy/MM/dd HH:mm:ss:SSS");
  line += " [";
  line += level;
  line += "] ";
  line += function;
  line += ": ";
  line += message;
  line += '\n';
  rollIfNeeded(line.size(), time);
  platform::FileManager::appendText(current_->filePath, line);
}
