// A file whose own bytes hold no movie (the empty data fork a copy leaves)
// opens through the fork kept beside it, in each place copies put it.
#include "container/sidecars.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "container/find_movies.h"
#include "core/viewer_movies.h"
#include "fixtures/mac_wrapper_builder.h"
#include "fixtures/movie_pictures.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;

void Write(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Bytes Fork(int bitmaps) {
  return fixtures::MovieBytes(fixtures::MovieKind::ResourceFork, bitmaps);
}

Bytes AppleDoubleOf(const Bytes& fork) {
  fixtures::MacFile file;
  file.resource = fork;
  return fixtures::AppleDouble(file);
}

TEST(Sidecars, EachLayoutOpensWithTheBareMoviesPictures) {
  const Bytes fork = Fork(3);
  const fixtures::TempFile bare(fork, "movie.vwm");
  const std::vector<Bytes> expected = fixtures::PicturesOfFile(bare.path());
  ASSERT_EQ(expected.size(), 3u);
  const struct {
    const char* sidecar;  // relative to the folder; the file is at "disc/Movies/Intro"
    Bytes bytes;
  } layouts[] = {
      {"disc/Movies/Intro.rsrc", fork},
      {"disc/Movies/Intro.rsrc", AppleDoubleOf(fork)},
      {"disc/Movies/._Intro", AppleDoubleOf(fork)},
      {"disc/Movies/__MACOSX/._Intro", AppleDoubleOf(fork)},
      {"disc/__MACOSX/Movies/._Intro", AppleDoubleOf(fork)},
      {"__MACOSX/disc/Movies/._Intro", AppleDoubleOf(fork)},
      {"disc/Movies/.AppleDouble/Intro", AppleDoubleOf(fork)},
      {"disc/Movies/.rsrc/Intro", fork},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.sidecar);
    const fixtures::TempDir dir;
    const fs::path file = dir.path() / "disc/Movies/Intro";
    Write(file, {});
    Write(dir.path() / layout.sidecar, layout.bytes);
    EXPECT_EQ(SidecarsOf(file.string()),
              std::vector<std::string>{(dir.path() / layout.sidecar).string()});
    const FoundMovies found = FindMovies(file.string());
    ASSERT_EQ(found.movies.size(), 1u);
    EXPECT_EQ(found.movies[0].innerPath, "");
    EXPECT_EQ(fixtures::PicturesOf(found.movies[0]), expected);
  }

  // A relative path finds its sidecars as well.
  const fixtures::TempDir dir;
  Write(dir.path() / "Intro", {});
  Write(dir.path() / "._Intro", AppleDoubleOf(fork));
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  const std::vector<Bytes> relative = fixtures::PicturesOfFile("Intro");
  fs::current_path(before);
  EXPECT_EQ(relative, expected);
}

TEST(Sidecars, FirstSidecarWithAMovieWinsAndOnlyWhenNeeded) {
  const fixtures::TempDir dir;
  const fs::path file = dir.path() / "Intro";
  Write(file, {});
  // NAME.rsrc comes first but holds no movie; ._NAME holds a 2-bitmap movie;
  // .rsrc/NAME a 1-bitmap one.
  Write(dir.path() / "Intro.rsrc", Bytes(64, 0x33));
  Write(dir.path() / "._Intro", AppleDoubleOf(Fork(2)));
  Write(dir.path() / ".rsrc/Intro", Fork(1));
  const FoundMovies found = FindMovies(file.string());
  ASSERT_EQ(found.movies.size(), 1u);
  EXPECT_EQ(fixtures::PicturesOf(found.movies[0]).size(), 2u);

  // A file that is a movie itself, or a container, keeps to its own bytes.
  Write(file, Fork(4));
  EXPECT_EQ(fixtures::PicturesOfFile(file.string()).size(), 4u);
  fixtures::MacFile damaged;
  damaged.resource = Fork(4);
  Write(file, fixtures::MacBinary(damaged, {.badCrc = true}));
  const FoundMovies container = FindMovies(file.string());
  EXPECT_TRUE(container.movies.empty());
  EXPECT_EQ(container.problems.size(), 1u);

  // A bare fork opened directly, and an AppleDouble file opened directly.
  EXPECT_EQ(fixtures::PicturesOfFile((dir.path() / ".rsrc/Intro").string()).size(), 1u);
  EXPECT_EQ(fixtures::PicturesOfFile((dir.path() / "._Intro").string()).size(), 2u);
  // A damaged sidecar says why, when no other one holds a movie.
  fs::remove(dir.path() / "._Intro");
  fs::remove(dir.path() / ".rsrc/Intro");
  Bytes cut = AppleDoubleOf(Fork(2));
  cut.resize(cut.size() - 10);
  Write(dir.path() / ".AppleDouble/Intro", cut);
  Write(file, {});
  const FoundMovies damagedSidecar = FindMovies(file.string());
  EXPECT_TRUE(damagedSidecar.movies.empty());
  ASSERT_EQ(damagedSidecar.problems.size(), 1u);
  EXPECT_EQ(damagedSidecar.problems[0].rfind("the fork beside it: AppleDouble: entry 2", 0), 0u)
      << damagedSidecar.problems[0];

  // No file, no sidecars.
  Write(dir.path() / "._Outro", AppleDoubleOf(Fork(2)));
  EXPECT_TRUE(FindMovies((dir.path() / "Outro").string()).movies.empty());
}

}  // namespace
}  // namespace vexil
