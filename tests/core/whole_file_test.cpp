// A picture file is whole or absent, whichever way it comes by its name: a
// new file, a file replaced, a name taken by a folder, and a write the
// system cuts short.
#include "export/whole_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <vector>

#include "fixtures/temp_file.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty, so comparing with non-empty bytes also proves that
// the file exists.
std::vector<std::uint8_t> Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists every entry, so a leftover working file would show up beside the target. Sorted because
// directory order is unspecified.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class WholeFileTest : public ::testing::TestWithParam<FileNaming> {
 protected:
  fixtures::TempDir dir_;
  // Longer than the 1024 byte limit set below, and longer than the 12 byte replacement, so an old
  // tail left behind would be noticed.
  const std::vector<std::uint8_t> bytes_ = std::vector<std::uint8_t>(5000, 0x5A);
};

TEST_P(WholeFileTest, ANewFileAndAReplacedOneHoldExactlyTheBytes) {
  const fs::path target = dir_.path() / "P-0000.bmp";
  ASSERT_EQ(WriteWholeFile(target, bytes_, GetParam()), 0);
  EXPECT_EQ(Contents(target), bytes_);
  const std::vector<std::uint8_t> other(12, 0x01);
  ASSERT_EQ(WriteWholeFile(target, other, GetParam()), 0);
  EXPECT_EQ(Contents(target), other);
  EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"P-0000.bmp"});
}

TEST_P(WholeFileTest, ANameTakenByAFolderIsRefusedAndLeavesNothing) {
  const fs::path target = dir_.path() / "P-0000.bmp";
  fs::create_directory(target);
  // The result is an errno value, with 0 for success.
  EXPECT_EQ(WriteWholeFile(target, bytes_, GetParam()), EISDIR);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"P-0000.bmp"});
}

TEST_P(WholeFileTest, AWriteCutShortLeavesNoFile) {
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // By default SIGXFSZ ends the process; once ignored, the write past the limit fails with EFBIG
  // instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  // Only the soft limit is lowered, so it can be raised again without privileges.
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int error = WriteWholeFile(dir_.path() / "P-0000.bmp", bytes_, GetParam());
  // The limit holds for the whole process, so it is lifted before the checks, which may themselves
  // write output.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(error, EFBIG);
  EXPECT_TRUE(Names(dir_.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Namings, WholeFileTest,
                         ::testing::Values(FileNaming::WhenWhole, FileNaming::AtOnce),
                         [](const auto& info) {
                           // Gives each instance a readable name in place of an index.
                           return info.param == FileNaming::AtOnce ? "AtOnce" : "WhenWhole";
                         });

}  // namespace
}  // namespace vexil
