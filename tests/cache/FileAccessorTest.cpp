// The cache's folder maker: nested folders, each private to the owner; a
// folder already there is no error; what stands in the way is reported.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "cache/FileAccessor.hpp"
#include "support/AppTest.hpp"

namespace {

class FileAccessorTest : public razad_test::AppTest {};

TEST_F(FileAccessorTest, MakesEveryMissingFolderAndAcceptsOneThatIsThere) {
  const FileAccessor accessor(home() + "/support");
  EXPECT_EQ(accessor.rootPath(), home() + "/support");
  const std::string folder = home() + "/elsewhere/a/NWCache";  // full paths, whatever the root
  EXPECT_FALSE(accessor.createDirectory(folder));
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(accessor.createDirectory(folder));
  EXPECT_FALSE(std::filesystem::exists(home() + "/support"));
}

TEST_F(FileAccessorTest, AFileInTheWayIsThePlatformsFileError) {
  const FileAccessor accessor(home());
  std::ofstream(home() + "/taken") << "x";
  for (const std::string& path : {home() + "/taken", home() + "/taken/NWCache"}) {
    const auto error = accessor.createDirectory(path);
    ASSERT_TRUE(error) << path;
    EXPECT_EQ(error->domain, "NSPOSIXErrorDomain");
    EXPECT_NE(error->code, 0);
    EXPECT_EQ(error->localizedDescription(), std::generic_category().message(static_cast<int>(error->code)));
  }
}

}  // namespace
