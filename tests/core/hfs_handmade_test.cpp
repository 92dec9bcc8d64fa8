// Volumes made by hand: layouts hfsutils does not make, and the fuzzers'
// disk image seeds, which must stay readable to be worth seeding with.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "container/find_movies.h"
#include "core/disk_image_checks.h"
#include "core/viewer_movies.h"
#include "fixtures/disk_image_builder.h"
#include "fixtures/hfs_volume_builder.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

using fixtures::Bytes;
using fixtures::MovieKind;
using Paths = std::vector<std::string>;

// Where a catalog record's key and data start, found by its parent and name.
std::size_t KeyOf(const Bytes& volume, std::uint32_t parent, const std::string& name) {
  Bytes pattern = {static_cast<std::uint8_t>(parent >> 24), static_cast<std::uint8_t>(parent >> 16),
                   static_cast<std::uint8_t>(parent >> 8), static_cast<std::uint8_t>(parent),
                   static_cast<std::uint8_t>(name.size())};
  pattern.insert(pattern.end(), name.begin(), name.end());
  const auto at = std::search(volume.begin(), volume.end(), pattern.begin(), pattern.end());
  EXPECT_NE(at, volume.end()) << name;
  return static_cast<std::size_t>(at - volume.begin()) - 2;
}
std::size_t DataOf(const Bytes& volume, std::uint32_t parent, const std::string& name) {
  const std::size_t key = KeyOf(volume, parent, name);
  return key + ((1 + volume[key] + 1) & ~std::size_t{1});
}
constexpr std::uint32_t kRoot = 2;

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

// A folder whose record is lost still has its thread record, which names its
// parent and itself.
TEST(HandMadeHfsVolume, ThreadRecordsStandInForLostFolderRecords) {
  Bytes volume =
      fixtures::BuildHfsVolume({{.folders = {"Lost", "Inner"},
                                 .name = "Movie",
                                 .resource = fixtures::MovieBytes(MovieKind::ResourceFork, 1)}});
  volume[KeyOf(volume, kRoot, "Lost")] = 0;  // a key of length 0: a deleted record
  const fixtures::TempFile image(volume, "hand.dsk");
  const FoundMovies found = FindMovies(image.path());
  EXPECT_EQ(found.problems, Paths{});
  EXPECT_EQ(fixtures::InnerPaths(found), Paths{"Lost/Inner/Movie"});
}

// Forks that claim the overflow records of another are refused once the
// records run out, so repeating one long chain cannot make the walk slow.
TEST(HandMadeHfsVolume, ForksReusingAnothersOverflowRecordsAreRefused) {
  const Bytes small = fixtures::MovieBytes(MovieKind::ResourceFork, 1);
  Bytes volume = fixtures::BuildHfsVolume(
      {
          {.name = "First", .resource = fixtures::MovieBytes(MovieKind::ResourceFork, 40)},
          {.name = "Second", .resource = small},
          {.name = "Third", .resource = small},
      },
      {.fragmentForks = true});
  const std::size_t first = DataOf(volume, kRoot, "First");
  for (const char* name : {"Second", "Third"}) {
    const std::size_t copy = DataOf(volume, kRoot, name);
    std::copy_n(volume.begin() + static_cast<long>(first) + 20, 4,
                volume.begin() + static_cast<long>(copy) + 20);  // the file's number
    std::copy_n(volume.begin() + static_cast<long>(first) + 36, 8,
                volume.begin() + static_cast<long>(copy) + 36);  // the fork's lengths
    std::copy_n(volume.begin() + static_cast<long>(first) + 86, 12,
                volume.begin() + static_cast<long>(copy) + 86);  // its first runs
  }
  const fixtures::TempFile image(volume, "hand.dsk");
  const FoundMovies found = FindMovies(image.path());
  EXPECT_EQ(fixtures::InnerPaths(found), Paths{"First"});
  EXPECT_EQ(found.problems,
            Paths{"HFS volume: the resource fork of \"Second\" reuses another fork's overflow "
                  "records"});
}

// Archive CDs keep floppy images as files: a DiskCopy image laid in pieces on
// one volume holds another volume, whose forks are pieces of those pieces.
TEST(HandMadeHfsVolume, AVolumeInAnImageOnAVolume) {
  const Bytes fork = fixtures::MovieBytes(MovieKind::ResourceFork, 12);
  const Bytes floppy = fixtures::DiskCopy42Image(fixtures::BuildHfsVolume(
      {{.folders = {"Movies"}, .name = "Intro", .resource = fork}}, {.fragmentForks = true}));
  const Bytes cd = fixtures::BuildHfsVolume(
      {{.folders = {"Images"}, .name = "Disk.image", .data = floppy, .type = "dImg"}},
      {.blockSize = 2048, .fragmentForks = true});
  const fixtures::TempFile image(cd, "cd.iso");
  const FoundMovies found = FindMovies(image.path());
  EXPECT_EQ(found.problems, Paths{});
  ASSERT_EQ(fixtures::InnerPaths(found), Paths{"Images/Disk.image/Movies/Intro"});
  const FoundMovie& movie = found.movies.front();
  EXPECT_EQ(movie.wrappers, (Paths{"HFS volume", "DiskCopy 4.2 image", "HFS volume"}));
  EXPECT_EQ(fixtures::ReadAll(movie.source), fork);
  const fixtures::TempFile bare(fork, "bare");
  EXPECT_EQ(fixtures::PicturesOf(movie.source, movie.format),
            fixtures::PicturesOf(MovieSource(bare.path())));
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
