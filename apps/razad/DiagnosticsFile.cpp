#include "apps/razad/DiagnosticsFile.hpp"

#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/Log.hpp"

namespace razad {
namespace {

double nowSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::tm localTime(double epochSeconds) {
  const auto seconds = static_cast<time_t>(std::floor(epochSeconds));
  std::tm parts{};
  ::localtime_r(&seconds, &parts);
  return parts;
}

}  // namespace

std::string DiagnosticsFile::fileName(double epochSeconds) {
  const std::tm day = localTime(epochSeconds);
  char name[64];
  std::snprintf(name, sizeof name, "razad-%04d-%02d-%02d.log", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
  return name;
}

std::unique_ptr<DiagnosticsFile> DiagnosticsFile::open(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return nullptr;
  const std::string path = (std::filesystem::path(folder) / fileName(nowSeconds())).string();
  std::ofstream file(path, std::ios::app);
  if (!file) return nullptr;
  ::chmod(path.c_str(), 0600);  // the person's own diagnostics
  std::unique_ptr<DiagnosticsFile> log(new DiagnosticsFile(path, std::move(file)));
  DiagnosticsFile* sink = log.get();
  platform::Log::setSink([sink](std::string_view channel, std::string_view message) { sink->write(channel, message); });
  return log;
}

DiagnosticsFile::DiagnosticsFile(std::string path, std::ofstream file) : path_(std::move(path)), file_(std::move(file)) {}

DiagnosticsFile::~DiagnosticsFile() { platform::Log::restoreDefault(); }

void DiagnosticsFile::write(std::string_view channel, std::string_view message) {
  const double now = nowSeconds();
  const std::tm at = localTime(now);
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d", at.tm_hour, at.tm_min, at.tm_sec,
                static_cast<int>((now - std::floor(now)) * 1000) % 1000);
  file_ << stamp << ' ' << channel << ": " << message << '\n';
  file_.flush();
}

}  // namespace razad
