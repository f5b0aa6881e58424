#include "apps/razad/DiagnosticsFile.hpp"

#include <sys/stat.h>

#include <chrono>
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
  const std::string path = (std::filesystem::path(folder) / fileName(nowSeconds())).string();
  std::ofstream file(path, std::ios::app);
  if (!file) return nullptr;
  ::chmod(path.c_str(), 0600);  // the person's own diagnostics
  std::unique_ptr<DiagnosticsFile> log(new DiagnosticsFile(path, std::move(file)));
  log->attach();
  return log;
}

void DiagnosticsFile::attach() {
  platform::Log::setSink([this](std::string_view channel, std::string_view message) { write(channel, message); });
}

DiagnosticsFile::DiagnosticsFile(std::string path, std::ofstream file) : path_(std::move(path)), file_(std::move(file)) {}

DiagnosticsFile::~DiagnosticsFile() { platform::Log::restoreDefault(); }

void DiagnosticsFile::write(std::string_view channel, std::string_view message) {
  file_ << DateText::format(nowSeconds(), "HH:mm:ss.SSS") << ' ' << channel << ": " << message << '\n';
  file_.flush();
}

}  // namespace razad
