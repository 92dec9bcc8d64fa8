// Folders below the output folder are made and entered without following
// symbolic links, wherever in the path a link stands.
#include "export/output_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "fixtures/temp_file.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;

TEST(OutputFolder, LinksBelowTheOutputFolderAreNeverFollowed) {
  const struct {
    const char* name;
    const char* link;    // a link to the outside folder placed here, if any
    const char* file;    // a plain file placed here, if any
    const char* inside;  // the folder asked for
    bool opens;
  } cases[] = {
      {"plain folders", nullptr, nullptr, "Disc/Game", true},
      {"the output folder itself", nullptr, nullptr, "", true},
      {"a link as the last part", "Disc/Game", nullptr, "Disc/Game", false},
      {"a link as a middle part", "Disc", nullptr, "Disc/Game", false},
      {"a file in the way", nullptr, "Disc", "Disc/Game", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fixtures::TempDir out, outside;
    if (c.link) {
      fs::create_directories((out.path() / c.link).parent_path());
      fs::create_directory_symlink(outside.path(), out.path() / c.link);
    }
    if (c.file) std::ofstream(out.path() / c.file) << "x";
    const OutputFolderResult result = OpenOutputFolder(out.path(), c.inside);
    EXPECT_EQ(result.folder.is_open(), c.opens) << result.reason;
    EXPECT_TRUE(fs::is_empty(outside.path()));
    if (c.opens) {
      // The descriptor is the folder asked for.
      struct stat got {
      }, want{};
      ASSERT_EQ(::fstat(result.folder.fd(), &got), 0);
      ASSERT_EQ(::stat((out.path() / c.inside).c_str(), &want), 0);
      EXPECT_EQ(got.st_ino, want.st_ino);
    } else {
      EXPECT_NE(result.error, 0);
      EXPECT_NE(result.reason.find((out.path() / (c.link ? c.link : c.file)).string()),
                std::string::npos)
          << result.reason;
    }
  }
}

TEST(OutputFolder, AnOutputFolderThatIsALinkIsThePersonsChoice) {
  const fixtures::TempDir top, real;
  fs::create_directory_symlink(real.path(), top.path() / "out");
  const OutputFolderResult result = OpenOutputFolder(top.path() / "out", "Game");
  ASSERT_TRUE(result.folder.is_open()) << result.reason;
  EXPECT_TRUE(fs::is_directory(real.path() / "Game"));
}

}  // namespace
}  // namespace vexil
