// Volumes made by hand: layouts hfsutils does not make, and the fuzzers'
// disk image seeds, which must stay readable to be worth seeding with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container/find_movies.h"
#include "core/disk_image_checks.h"
#include "core/viewer_movies.h"
#include "fixtures/hfs_volume_builder.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

using fixtures::Bytes;
using fixtures::MovieKind;
using Paths = std::vector<std::string>;

// Blocks of 1536 bytes, each fork in one-block pieces: the catalog record
// holds three pieces and the overflow file the rest.
TEST(HandMadeHfsVolume, OddBlockSizeAndForksInManyPieces) {
  const Bytes fork = fixtures::MovieBytes(MovieKind::ResourceFork, 40);
  const Bytes riff = fixtures::MovieBytes(MovieKind::Riff, 30);
  const Bytes volume = fixtures::BuildHfsVolume(
      {
          {.folders = {"A", "B"}, .name = "Fork", .resource = fork},
          {.folders = {"A"}, .name = "RIFF", .data = riff},
          {.folders = {"A", "B"}, .name = "Notes", .data = Bytes(3000, 'x')},
      },
      {.blockSize = 1536, .fragmentForks = true});
  const fixtures::TempFile image(volume, "hand.dsk");
  const FoundMovies found = FindMovies(image.path());
  EXPECT_EQ(found.problems, Paths{});
  ASSERT_EQ(fixtures::InnerPaths(found), (Paths{"A/B/Fork", "A/RIFF"}));
  const std::pair<const FoundMovie&, const Bytes&> pairs[] = {{found.movies[0], fork},
                                                              {found.movies[1], riff}};
  for (const auto& [movie, bare] : pairs) {
    SCOPED_TRACE(movie.innerPath);
    EXPECT_GT(movie.source.extents.size(), 3u);
    EXPECT_EQ(fixtures::ReadAll(movie.source), bare);
    const fixtures::TempFile bareFile(bare, "bare");
    EXPECT_EQ(fixtures::PicturesOf(movie.source, movie.format),
              fixtures::PicturesOf(MovieSource(bareFile.path())));
  }
}

TEST(HandMadeHfsVolume, FuzzSeedsHoldTheirMovies) {
  for (const auto& seed : fixtures::DiskImageSeeds()) {
    SCOPED_TRACE(seed.name);
    const fixtures::TempFile image(seed.bytes, seed.name);
    const FoundMovies found = FindMovies(image.path());
    EXPECT_EQ(found.problems, Paths{});
    EXPECT_EQ(fixtures::InnerPaths(found), (Paths{"Movies/Intro/Fork", "Movies/INTRO.MMM"}));
  }
}

}  // namespace
}  // namespace vexil
