/*
 * Opens the day's log file in a folder and makes it platform::Log's sink, with two ways into the
 * same file. write() goes through the ofstream, formatting with DateText. writeWithoutLock() goes
 * through a second descriptor opened for appending. It builds the line in a stack buffer from
 * clock_gettime and the UTC offset taken at construction, so it needs neither allocation nor a
 * zone lookup. The destructor restores the default sink before closing that descriptor.
 */
#include "apps/razad/DiagnosticsFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/Log.hpp"
#include "utilities/DateText.hpp"

namespace razad {
namespace {

double nowSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string DiagnosticsFile::fileName(double epochSeconds) {
  return "razad-" + DateText::format(epochSeconds, "yyyy-MM-dd") + ".log";
}

std::unique_ptr<DiagnosticsFile> DiagnosticsFile::open(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return nullptr;
  // The name comes from the current local date, so every open on the same day appends to one file.
  const std::string path = (std::filesystem::path(folder) / fileName(nowSeconds())).string();
  std::ofstream file(path, std::ios::app);
  if (!file) return nullptr;
  ::chmod(path.c_str(), 0600);  // the person's own diagnostics
  // The constructor is private, so new is used here rather than make_unique.
  std::unique_ptr<DiagnosticsFile> log(new DiagnosticsFile(path, std::move(file)));
  log->attach();
  return log;
}

void DiagnosticsFile::attach() {
  platform::Log::setSink([this](std::string_view channel, std::string_view message) { write(channel, message); });
}

DiagnosticsFile::DiagnosticsFile(std::string path, std::ofstream file)
    : path_(std::move(path)),
      file_(std::move(file)),
      lockFree_(::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC)) {
  // The offset is read once; a daylight-saving change during the run does not reach
  // writeWithoutLock's timestamps.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local)) utcOffset_ = local.tm_gmtoff;
}

DiagnosticsFile::~DiagnosticsFile() {
  platform::Log::restoreDefault();
  if (lockFree_ >= 0) ::close(lockFree_);
}

void DiagnosticsFile::writeWithoutLock(std::string_view channel, std::string_view message,
                                       std::string_view more) const {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  constexpr long long kDay = 24 * 3600;
  // Seconds into the local day. The double modulo keeps negative sums in range: a sum of -10 gives
  // 86390, shown as 23:59:50.
  const long long second = ((now.tv_sec + utcOffset_) % kDay + kDay) % kDay;
  const long long millisecond = now.tv_nsec / 1'000'000;
  char line[512];
  size_t length = 0;
  auto digits = [&](long long value, size_t count) {
    // Fills digits from the right, so 7 with count 2 becomes "07".
    for (size_t i = count; i-- > 0; value /= 10) line[length + i] = static_cast<char>('0' + value % 10);
    length += count;
  };
  auto text = [&](std::string_view part) {
    // One byte is always left for the newline; a longer message is cut there.
    const size_t n = std::min(part.size(), sizeof line - 1 - length);  // room for the newline
    std::memcpy(line + length, part.data(), n);
    length += n;
  };
  digits(second / 3600, 2);
  text(":");
  digits(second / 60 % 60, 2);
  text(":");
  digits(second % 60, 2);
  text(".");
  digits(millisecond, 3);
  for (std::string_view part : {std::string_view(" "), channel, std::string_view(": "), message, more}) text(part);
  line[length++] = '\n';
  // One write(2) to an O_APPEND descriptor puts the whole line at the file's end; the result is
  // ignored.
  [[maybe_unused]] const ssize_t written = ::write(lockFree_, line, length);
}

void DiagnosticsFile::write(std::string_view channel, std::string_view message) {
  file_ << DateText::format(nowSeconds(), "HH:mm:ss.SSS") << ' ' << channel << ": " << message << '\n';
  // Each line is flushed so the file is current even if the process ends without unwinding.
  file_.flush();
}

}  // namespace razad
