/*
 * Sets up the process-wide and per-test environment that the fixture relies on. Free helpers pin
 * the time zone, locale and resources folder, make and remove temporary folders, and list a
 * folder's entries by prefix. SetUp drains the platform queues before pointing FileManager at a
 * fresh home, so anything still queued runs before home changes. It then resets settings,
 * singletons and the main run loop, and puts the loop on the test clock. TearDown drains and
 * resets in the same way before deleting the home folder.
 */
#include "support/AppTest.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <ctime>

#include "platform/Dispatch.hpp"
#include "platform/FileManager.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"

namespace razad_test {

void pinProcessEnvironment() {
  setenv("TZ", "UTC", 1);
  // tzset makes the C library read the new TZ now, not at some later time call.
  tzset();
  setenv("LC_ALL", "C", 1);
  // ctest names the source tree's resources; a program run by hand finds the
  // same ones, wherever its build folder is.
  setenv("RAZAD_RESOURCES", RAZAD_SOURCE_DIR "/resources", /*overwrite=*/0);
}

std::string makeTempDir(const std::string& prefix) {
  namespace fs = std::filesystem;
  std::random_device rd;
  // A name that already exists makes create_directory return false, so the loop tries another
  // random suffix, giving up after 16 tries; the error_code overload keeps failures from throwing
  // here.
  for (int attempt = 0; attempt < 16; ++attempt) {
    fs::path p = fs::temp_directory_path() / (prefix + std::to_string(rd()));
    std::error_code ec;
    if (fs::create_directory(p, ec)) return p.string();
  }
  throw std::runtime_error("cannot create a temporary folder");
}

void removeTree(const std::string& path) {
  std::error_code ec;
  // The error_code overload ignores failures, and a path that does not exist is not an error.
  std::filesystem::remove_all(path, ec);
}

std::vector<std::string> entriesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> found;
  std::error_code ec;
  // rfind(prefix, 0) == 0 is a starts-with test.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().string());
  // Sorted because directory_iterator gives no fixed order.
  std::sort(found.begin(), found.end());
  return found;
}

void AppTest::SetUp() {
  platform::drainAllQueues();
  home_ = makeTempDir();
  platform::FileManager::setHome(home_);
  platform::Settings::reset();
  platform::Singletons::resetAll();
  platform::RunLoop::main().reset();
  platform::RunLoop::main().useTestClock();
}

void AppTest::TearDown() {
  platform::drainAllQueues();
  platform::Singletons::resetAll();
  platform::RunLoop::main().reset();
  removeTree(home_);
}

void AppTest::runFor(double seconds) {
  platform::drainAllQueues();
  platform::RunLoop::main().runFor(seconds);
  platform::drainAllQueues();
}

void AppTest::drain() { platform::drainAllQueues(); }

}  // namespace razad_test
