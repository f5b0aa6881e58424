#pragma once
// Where the diagnostic lines of a demo run go (the library code's log: SQL,
// cloud replies, mesh traffic), so that the terminal keeps the screen: one
// file per day, "razad-<yyyy-MM-dd>.log" in a folder the launcher picks,
// appended to by every run of that day. Each line is the local time
// "HH:mm:ss.SSS", the channel and the message.
//
// While an object lives it is platform::Log's sink (any thread may write);
// its end restores the default sink. A reset of the process's singletons
// restores it too: attach() makes the file the sink again.
#include <fstream>
#include <memory>
#include <string>

namespace razad {

class DiagnosticsFile {
 public:
  // Nothing when the folder cannot be made or the file cannot be opened.
  static std::unique_ptr<DiagnosticsFile> open(const std::string& folder);
  ~DiagnosticsFile();
  DiagnosticsFile(const DiagnosticsFile&) = delete;
  DiagnosticsFile& operator=(const DiagnosticsFile&) = delete;

  const std::string& path() const { return path_; }
  void attach();
  // Writes a line as the sink does, `message` then `more`, from a thread that
  // may take no lock and allocate nothing (the signal watcher): one write(2),
  // the local time from the zone's offset when the file was opened, the line
  // cut to 512 bytes.
  void writeWithoutLock(std::string_view channel, std::string_view message, std::string_view more) const;
  // The day's file name for the local date of `epochSeconds`.
  static std::string fileName(double epochSeconds);

 private:
  DiagnosticsFile(std::string path, std::ofstream file);
  void write(std::string_view channel, std::string_view message);

  std::string path_;
  std::ofstream file_;  // written under platform::Log's lock
  int lockFree_ = -1;   // the same file, appended to by writeWithoutLock()
  long utcOffset_ = 0;  // seconds east of UTC at open
};

}  // namespace razad
