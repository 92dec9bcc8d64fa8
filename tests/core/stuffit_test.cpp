// StuffIt archives: told by their signatures, unpacked by unar into a
// private folder that is gone afterwards, and a clear word when unar is not
// installed.
#include "container/stuffit.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "container/external_tool.h"
#include "container/find_movies.h"
#include "core/viewer_movies.h"
#include "fixtures/mac_wrapper_builder.h"
#include "fixtures/movie_pictures.h"
#include "fixtures/temp_file.h"
#include "fixtures/tool_checks.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using fixtures::MacFile;

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // not survive the change. A variable that was not set leaves old_ empty.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  // Tells "was unset" from "was empty": an empty old value is set again as empty, and only a
  // variable that did not exist is removed.
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

// Pads with zeros up to size but never cuts: "SIT!" becomes 64 bytes, while the 80-character text
// line among the cases stays at 80.
Bytes Text(std::string_view text, std::size_t size = 64) {
  Bytes bytes(text.begin(), text.end());
  bytes.resize(std::max(size, bytes.size()), 0);
  return bytes;
}

// Puts the second signature at bytes 10 to 13, over the zeros that Text added. The default size of
// 64 is what makes room for it; the magic itself fills bytes 0 to 3.
Bytes Classic(std::string_view magic) {
  Bytes bytes = Text(magic);
  std::copy_n("rLau", 4, bytes.begin() + 10);
  return bytes;
}

// The movie goes into the resource fork alone, so an unpacker that dropped that fork would leave
// nothing to find.
MacFile ForkMovie(const std::string& name, int bitmaps) {
  MacFile file;
  file.name = name;
  file.resource = fixtures::MovieBytes(fixtures::MovieKind::ResourceFork, bitmaps);
  return file;
}

TEST(StuffIt, Signatures) {
  const struct {
    Bytes head;
    bool stuffit;
  } cases[] = {
      {Classic("SIT!"), true},
      {Classic("ST46"), true},
      {Classic("STi4"), true},
      {Text("StuffIt (c)1997-2002 Aladdin Systems, Inc., http://www.aladdinsys.com/StuffIt/\r\n"),
       true},
      {Text("SIT!"), false},     // no second signature
      {Classic("SIXX"), false},  // not a StuffIt first signature
      {Text("StuffIt notes"), false},
      {fixtures::StuffItArchive({ForkMovie("movie", 1)}), true},
  };
  for (const auto& c : cases) {
    const fixtures::TempFile file(c.head, "archive.sit");
    // The probe takes the leading bytes and the source separately, so each case is also written to
    // disk. On failure the first 16 bytes name the case.
    EXPECT_EQ(ProbeStuffIt(c.head, MovieSource(file.path())), c.stuffit)
        << std::string(c.head.begin(), c.head.begin() + 16);
  }
}

TEST(StuffIt, WithoutUnarSaysHowToOpenIt) {
  const fixtures::TempDir emptyPath;
  // PATH is narrowed to one empty folder, which hides unar even on a machine that has it. The
  // guard is declared after the folder, so PATH is restored before the folder object is destroyed.
  const ScopedEnv path("PATH", emptyPath.path().string());
  EXPECT_EQ(FindOnPath("unar"), "");
  const fixtures::TempFile file(fixtures::StuffItArchive({ForkMovie("movie", 2)}), "movie.sit");
  const FoundMovies found = FindMovies(file.path());
  // The file still counts as a container though nothing came out of it; the problem text is what
  // explains the empty list.
  EXPECT_TRUE(found.container);
  EXPECT_TRUE(found.movies.empty());
  EXPECT_EQ(found.problems, std::vector<std::string>{"StuffIt archive: install unar to open it"});
}

TEST(StuffIt, UnpackedByUnarIntoAFolderThatIsGoneAfterwards) {
  VEXIL_REQUIRE_TOOL(!FindOnPath("unar").empty(), "unar is not installed");
  const fixtures::TempDir tmp;
  // Set before any file is made, so that what the search leaves in the temporary folder can be
  // listed at the end of the test.
  const ScopedEnv tmpdir("TMPDIR", tmp.path().string());

  const MacFile intro = ForkMovie("Intro", 3);
  MacFile riff;
  riff.name = "END.MMM";
  riff.data = fixtures::MovieBytes(fixtures::MovieKind::Riff, 2);
  // The same bytes opened without an archive give the reference pictures.
  const fixtures::TempFile bareIntro(intro.resource, "intro.vwm");
  const fixtures::TempFile bareRiff(riff.data, "END.MMM");
  const std::vector<Bytes> introPictures = fixtures::PicturesOfFile(bareIntro.path());
  const std::vector<Bytes> riffPictures = fixtures::PicturesOfFile(bareRiff.path());
  // Stops here if the references are incomplete, since comparing two empty lists would prove
  // nothing. The counts differ, 3 and 2, so movies that were mixed up could not match.
  ASSERT_EQ(introPictures.size(), 3u);
  ASSERT_EQ(riffPictures.size(), 2u);

  // A name that looks like an option changes nothing.
  const fixtures::TempFile archive(fixtures::StuffItArchive({intro, riff}), "-o archive.sit");
  const FoundMovies found = FindMovies(archive.path());
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(found.problems.empty()) << found.problems.front();
  ASSERT_EQ(found.movies.size(), 2u);
  // END.MMM is expected first although Intro was packed first: the results do not follow the order
  // of packing.
  EXPECT_EQ(found.movies[0].innerPath, "END.MMM");
  EXPECT_EQ(found.movies[0].format, MovieFormat::Riff);
  EXPECT_EQ(fixtures::PicturesOf(found.movies[0]), riffPictures);
  EXPECT_EQ(found.movies[1].innerPath, "Intro");
  EXPECT_EQ(found.movies[1].wrappers, std::vector<std::string>{"StuffIt archive"});
  EXPECT_EQ(fixtures::PicturesOf(found.movies[1]), introPictures);

  // An archive that is itself a fork of another wrapper (a .sit in
  // MacBinary) is copied out for unar.
  MacFile sit;
  sit.name = "movie.sit";
  sit.data = fixtures::StuffItArchive({intro});
  const fixtures::TempFile wrapped(fixtures::MacBinary(sit), "movie.sit.bin");
  const FoundMovies nested = FindMovies(wrapped.path());
  ASSERT_EQ(nested.movies.size(), 1u);
  // Wrappers are listed from the outside in.
  EXPECT_EQ(nested.movies[0].wrappers, (std::vector<std::string>{"MacBinary", "StuffIt archive"}));
  EXPECT_EQ(fixtures::PicturesOf(nested.movies[0]), introPictures);

  // A damaged archive gives a problem, never a movie made of the damage.
  Bytes cut = fixtures::StuffItArchive({intro});
  // Half the bytes are kept from the front, so the opening signature survives and the failure has
  // to come from unar.
  cut.resize(cut.size() / 2);
  const fixtures::TempFile damaged(cut, "damaged.sit");
  const FoundMovies broken = FindMovies(damaged.path());
  EXPECT_TRUE(broken.movies.empty());
  ASSERT_EQ(broken.problems.size(), 1u);
  // rfind with position 0 matches only at the start, so this is a prefix test; the rest of the
  // message is left open.
  EXPECT_EQ(broken.problems[0].rfind("StuffIt archive: unar", 0), 0u) << broken.problems[0];

  // Every private folder is gone (the test's own files stay till its end).
  for (const auto& entry : fs::directory_iterator(tmp.path()))
    EXPECT_EQ(entry.path().filename().string().rfind("vexil-test-", 0), 0u) << entry.path();
}

TEST(StuffIt, ToolRunsAreBounded) {
  const std::string sh = FindOnPath("sh");
  if (sh.empty()) GTEST_SKIP() << "no sh";
  const fixtures::TempDir dir;
  // The command would sleep for 30 seconds, so returning with exited false shows that the 1 second
  // limit ended it.
  const ToolRun slow =
      RunTool(sh, {"-c", "sleep 30"}, dir.path(), {.time = std::chrono::seconds(1)});
  EXPECT_TRUE(slow.started);
  EXPECT_FALSE(slow.exited);
  EXPECT_EQ(slow.stopped, "was stopped after 1 s");

  const std::string out = (dir.path() / "big").string();
  const ToolRun big = RunTool(sh, {"-c", "head -c 100000 /dev/zero > '" + out + "'; exit 0"},
                              dir.path(), {.bytes = 1000});
  // Fails only when the run ended cleanly with status 0 and still left more than 1000 bytes. The
  // "exit 0" hides a failure of head, so in a run that ends normally the file size decides.
  EXPECT_FALSE(big.exited && big.exitStatus == 0 && fs::file_size(out) > 1000);

  // A failing command is still a finished run: its status 3 is handed back, not turned into a
  // stop.
  const ToolRun fine = RunTool(sh, {"-c", "exit 3"}, dir.path(), {});
  EXPECT_TRUE(fine.exited);
  EXPECT_EQ(fine.exitStatus, 3);
}

}  // namespace
}  // namespace vexil
