// Why a save failed, the failure that shows only when the file is closed,
// and the temporary file of a save that a signal interrupts.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bmp/dib.h"
#include "bmp/save_bitmap.h"
#include "bmp/temporary_files.h"
#include "document/byte_order.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;

void Picture(ViewerDocument& doc, std::int32_t width, std::int32_t height) {
  doc.hDibHeader = Block::Obtain(40 + 4 * 256);
  WriteLE32(doc.hDibHeader.bytes(), dib::kBiSize, 40);
  WriteLE32(doc.hDibHeader.bytes(), dib::kBiWidth, static_cast<std::uint32_t>(width));
  WriteLE32(doc.hDibHeader.bytes(), dib::kBiHeight, static_cast<std::uint32_t>(height));
  WriteLE16(doc.hDibHeader.bytes(), dib::kBiPlanes, 1);
  WriteLE16(doc.hDibHeader.bytes(), dib::kBiBitCount, 8);
  doc.hDibBits = Block::Obtain(static_cast<std::size_t>(dib::RowSize(width, 8) * height));
}

std::size_t FilesIn(const fs::path& dir) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(dir), fs::directory_iterator{}));
}

TEST(SaveBitmapReporting, GivesTheSystemsReasonAndErrno) {
  ViewerDocument doc;
  Picture(doc, 8, 8);
  const fixtures::TempDir dir;
  const SaveResult missing = SaveBitmapReporting(doc, (dir.path() / "none" / "a.bmp").string());
  EXPECT_FALSE(missing.written);
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_EQ(missing.reason, "No such file or directory");

  const SaveResult written = SaveBitmapReporting(doc, (dir.path() / "a.bmp").string());
  EXPECT_TRUE(written.written);
  EXPECT_EQ(written.error, 0);
  EXPECT_TRUE(written.reason.empty());
  EXPECT_EQ(fs::file_size(dir.path() / "a.bmp"), 14u + 40 + 1024 + 64);

  // A picture that cannot be saved is no fault of the system.
  ViewerDocument none;
  const SaveResult nothing = SaveBitmapReporting(none, (dir.path() / "b.bmp").string());
  EXPECT_FALSE(nothing.written);
  EXPECT_EQ(nothing.error, 0);
  EXPECT_FALSE(nothing.reason.empty());
}

// The whole file fits in the stream's buffer, so every write succeeds and
// only the flush at close meets the size limit: still a failure, and no
// file of either name is left.
TEST(SaveBitmapReporting, AFailureOnlyAtTheFinalFlushLeavesNoFile) {
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  if (old.rlim_max != RLIM_INFINITY && old.rlim_max < 4096) GTEST_SKIP() << "limit already set";
  ViewerDocument doc;
  Picture(doc, 8, 8);  // 1142 bytes, less than one buffer
  const fixtures::TempDir dir;
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 512;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const SaveResult result = SaveBitmapReporting(doc, (dir.path() / "a.bmp").string());
  const std::int16_t plain = SaveBitmap(doc, (dir.path() / "b.bmp").string());
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.error, EFBIG);
  EXPECT_EQ(plain, 0);
  EXPECT_EQ(FilesIn(dir.path()), 0u);
}

TEST(TemporaryFiles, RemovedWhenCalledOnlyWhileInFlight) {
  const fixtures::TempDir dir;
  const fs::path inFlight = dir.path() / "a.bmp.tmp1";
  const fs::path done = dir.path() / "b.bmp.tmp2";
  std::ofstream(inFlight) << "x";
  std::ofstream(done) << "x";
  const int a = RegisterTemporaryFile(inFlight.c_str());
  const int b = RegisterTemporaryFile(done.c_str());
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  UnregisterTemporaryFile(b);
  RemoveTemporaryFilesInFlight();
  UnregisterTemporaryFile(a);
  EXPECT_FALSE(fs::exists(inFlight));
  EXPECT_TRUE(fs::exists(done));
  // A finished save leaves nothing registered: its file survives a cleanup.
  ViewerDocument doc;
  Picture(doc, 8, 8);
  ASSERT_EQ(SaveBitmap(doc, (dir.path() / "c.bmp").string()), 1);
  RemoveTemporaryFilesInFlight();
  EXPECT_TRUE(fs::exists(dir.path() / "c.bmp"));
}

// A child saving a large picture is ended by SIGTERM while its temporary
// file is being written: the handler removes it and the child ends by the
// signal, as it would have without the handler.
TEST(TemporaryFiles, SigtermDuringASaveLeavesNoTemporaryFile) {
  const fixtures::TempDir dir;
  const fs::path target = dir.path() / "big.bmp";
  for (int attempt = 0; attempt < 5; ++attempt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      InstallTemporaryFileCleanup();
      ViewerDocument doc;
      Picture(doc, 8192, 8192);  // 64 MB
      for (;;) SaveBitmap(doc, target.string());
    }
    // Wait for a temporary file to appear, then end the child.
    bool seen = false;
    for (int k = 0; k < 20000 && !seen; ++k) {
      for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().find(".tmp") != std::string::npos) seen = true;
      if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    fs::remove(target);
  }
}

}  // namespace
}  // namespace vexil
