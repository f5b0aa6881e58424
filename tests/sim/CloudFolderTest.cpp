// The simulated cloud's certificate folder: gone with its object, and, when a
// process ended without removing it (or while making it), gone at the next
// folder's making, while the folders of living clouds (of this process or
// another, made or being made) stay.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "sim/cloud/CloudFolder.hpp"
#include "support/AppTest.hpp"

namespace {

namespace fs = std::filesystem;

class CloudFolderTest : public razad_test::AppTest {
 protected:
  fs::path parent() const { return fs::path(home()) / "tmp"; }
  void SetUp() override {
    AppTest::SetUp();
    fs::create_directories(parent());
  }
  // A folder as a process that ended without its destructors leaves it: the
  // certificate beside an owner file that nobody holds any more (".owner-new"
  // when it ended while making the folder).
  fs::path leftBehind(const char* name, const char* owner = ".owner") const {
    const fs::path folder = parent() / name;
    fs::create_directories(folder);
    std::ofstream(folder / "cloud.pem") << "certificate";
    std::ofstream(folder / owner);
    return folder;
  }
  // Holds the owner file `owner` as its living process does; -1 when it cannot.
  static int hold(const fs::path& owner) {
    const int fd = ::open(owner.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }
};

TEST_F(CloudFolderTest, AFolderGoesWithItsObject) {
  std::string path;
  {
    sim::CloudFolder folder(parent());
    path = folder.path();
    EXPECT_EQ(fs::path(path).parent_path(), parent());
    EXPECT_EQ(fs::path(path).filename().string().rfind("razad-cloud-", 0), 0u) << path;
    EXPECT_TRUE(fs::is_directory(path));
  }
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(CloudFolderTest, TheNextFolderRemovesOnlyThoseNoProcessOwns) {
  const fs::path stale = leftBehind("razad-cloud-1");
  const fs::path halfMade = leftBehind("razad-cloud-5", ".owner-new");
  // Another process's living clouds, one still being made: it holds their
  // owner files.
  const fs::path other = leftBehind("razad-cloud-2");
  const fs::path beingMade = leftBehind("razad-cloud-6", ".owner-new");
  const int held = hold(other / ".owner");
  const int heldBeingMade = hold(beingMade / ".owner-new");
  ASSERT_GE(held, 0);
  ASSERT_GE(heldBeingMade, 0);
  // Without an owner file: made an instant ago, or not made here; not ours to
  // judge.
  const fs::path unowned = parent() / "razad-cloud-3";
  fs::create_directories(unowned);
  // Not the cloud's at all.
  const fs::path unrelated = leftBehind("razad-home-4");

  sim::CloudFolder first(parent());
  sim::CloudFolder second(parent());  // sweeps again: the first stays
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(halfMade));
  EXPECT_TRUE(fs::exists(other / "cloud.pem"));
  EXPECT_TRUE(fs::exists(beingMade / "cloud.pem"));
  EXPECT_TRUE(fs::exists(unowned));
  EXPECT_TRUE(fs::exists(unrelated));
  EXPECT_TRUE(fs::is_directory(first.path()));
  EXPECT_TRUE(fs::is_directory(second.path()));
  ::close(held);
  ::close(heldBeingMade);
}

}  // namespace
