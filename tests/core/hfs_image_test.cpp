// Movies on classic Macintosh disk images: bare HFS volumes, partition maps,
// DiskCopy 4.2 images and hybrid CDs, made at test time with hfsutils and
// genisoimage.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "container/diskcopy_image.h"
#include "container/find_movies.h"
#include "container/hfs_catalog.h"
#include "core/disk_image_checks.h"
#include "core/viewer_movies.h"
#include "document/byte_order.h"
#include "export/export_run.h"
#include "fixtures/disk_image_builder.h"
#include "fixtures/hfs_tools.h"
#include "fixtures/temp_file.h"
#include "fixtures/tool_checks.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using fixtures::FindByPath;
using fixtures::HfsImageMaker;
using fixtures::InnerPaths;
using fixtures::MovieKind;
using fixtures::PicturesOf;
using fixtures::ReadAll;
using fixtures::ReadFileBytes;
using fixtures::TempDir;
using fixtures::WriteFileBytes;
using Paths = std::vector<std::string>;

#define REQUIRE_HFSUTILS() VEXIL_REQUIRE_TOOL(fixtures::HaveHfsutils(), "hfsutils is not installed")

// The movies of the sample volume, each with the bytes of its bare form.
struct SampleMovie {
  std::string innerPath;
  MovieFormat format;
  Bytes bare;
};

std::vector<SampleMovie> SampleMovies() {
  return {
      {"Movies/Deep/Deeper/Intro", MovieFormat::ResourceFork,
       fixtures::MovieBytes(MovieKind::ResourceFork, 3)},
      {"Movies/INTRO.MMM", MovieFormat::Riff, fixtures::MovieBytes(MovieKind::Riff, 2)},
      // 0x8E is "é"; the '/' in the name is shown as ':'.
      {"Movies/Caf\xC3\xA9:Bar", MovieFormat::ResourceFork,
       fixtures::MovieBytes(MovieKind::ResourceFork, 1)},
  };
}

// A volume holding the sample movies: a resource-fork movie with an empty
// data fork deep in folders, a RIFF movie as a plain data fork, a name with a
// Mac Roman letter and a slash, and files that are no movie.
fs::path MakeSampleVolume(const fs::path& dir, std::uint32_t kilobytes = 1600) {
  const fs::path image = dir / "sample.dsk";
  const auto movies = SampleMovies();
  HfsImageMaker maker(image, kilobytes);
  maker.Folder(":Movies").Folder(":Movies:Deep").Folder(":Movies:Deep:Deeper");
  maker.Forks(":Movies:Deep:Deeper:Intro", {}, movies[0].bare);
  maker.DataFork(":Movies:INTRO.MMM", movies[1].bare);
  maker.Forks(":Movies:Caf\x8E/Bar", {}, movies[2].bare);
  const Bytes text = {'h', 'e', 'l', 'l', 'o'};
  maker.DataFork(":Read Me", text);
  maker.Forks(":Movies:Empty", {}, {});
  EXPECT_TRUE(maker.Finish()) << "hfsutils could not make the sample volume";
  return image;
}

// Every sample movie is found once, with its path and kind, behind the
// given wrappers, and gives the bare movie's pictures.
void ExpectSampleMovies(const FoundMovies& found, const std::vector<std::string>& wrappers,
                        const std::vector<SampleMovie>& movies = SampleMovies()) {
  EXPECT_TRUE(found.container);
  EXPECT_EQ(found.problems, Paths{});
  Paths expected;
  for (const SampleMovie& movie : movies) expected.push_back(movie.innerPath);
  Paths paths = InnerPaths(found);
  std::sort(paths.begin(), paths.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(paths, expected);
  for (const SampleMovie& movie : movies) {
    SCOPED_TRACE(movie.innerPath);
    const FoundMovie* onImage = FindByPath(found, movie.innerPath);
    ASSERT_NE(onImage, nullptr);
    EXPECT_EQ(onImage->format, movie.format);
    EXPECT_EQ(onImage->wrappers, wrappers);
    const fixtures::TempFile bare(movie.bare, "bare");
    const auto expectedPictures = PicturesOf(MovieSource(bare.path()));
    ASSERT_FALSE(expectedPictures.empty());
    EXPECT_EQ(PicturesOf(onImage->source, onImage->format), expectedPictures);
  }
}

TEST(HfsVolume, FindsMoviesInNestedFoldersWithTheirPaths) {
  REQUIRE_HFSUTILS();
  const TempDir dir;
  ExpectSampleMovies(FindMovies(MakeSampleVolume(dir.path()).string()), {"HFS volume"});
}

// A large volume has allocation blocks that are a multiple of 512 but not a
// power of two.
TEST(HfsVolume, ReadsAllocationBlocksOfAnyMultipleOf512) {
  REQUIRE_HFSUTILS();
  const TempDir dir;
  const fs::path image = MakeSampleVolume(dir.path(), 70 * 1024);
  const Bytes start = [&] {
    Bytes bytes = ReadFileBytes(image);
    bytes.resize(2048);
    return bytes;
  }();
  const std::uint32_t blockSize = ReadBE32(start, 1024 + 20);
  ASSERT_EQ(blockSize % 512, 0u);
  ASSERT_NE(blockSize & (blockSize - 1), 0u) << "block size " << blockSize;
  ExpectSampleMovies(FindMovies(image.string()), {"HFS volume"});
}

// On a full volume with every other small file deleted, a large fork is laid
// in hundreds of pieces: all but the first three are in the extents overflow
// file, and so are most of the catalog's own.
TEST(HfsVolume, FollowsTheExtentsOverflowFile) {
  REQUIRE_HFSUTILS();
  const TempDir dir;
  const fs::path image = dir.path() / "fragmented.dsk";
  const Bytes big = fixtures::ForkMovie(180, 180);  // about 130 KB
  HfsImageMaker maker(image, 800);
  maker.FillAndPunchHoles(512).Folder(":Big").Forks(":Big:Movie", {}, big);
  ASSERT_TRUE(maker.Finish());

  const FoundMovies found = FindMovies(image.string());
  EXPECT_EQ(found.problems, Paths{});
  const FoundMovie* movie = FindByPath(found, "Big/Movie");
  ASSERT_NE(movie, nullptr);
  EXPECT_GT(movie->source.extents.size(), 3u);
  EXPECT_EQ(ReadAll(movie->source), big);
}

TEST(ApplePartitionMap, FindsTheVolumeWhateverTheBlockUnit) {
  REQUIRE_HFSUTILS();
  const TempDir dir;
  const Bytes volume = ReadFileBytes(MakeSampleVolume(dir.path()));
  const fixtures::PartitionMapLayout layouts[] = {
      {.blockSize = 512, .entrySpacing = 512, .volumeStart = 64},
      {.blockSize = 2048, .entrySpacing = 2048, .volumeStart = 16},
      {.blockSize = 2048, .entrySpacing = 512, .volumeStart = 16},  // as on many CDs
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(testing::Message() << layout.blockSize << "-byte blocks, entries "
                                    << layout.entrySpacing << " apart");
    const fs::path image = dir.path() / "partitioned.img";
    WriteFileBytes(image, fixtures::WithApplePartitionMap(volume, layout));
    ExpectSampleMovies(FindMovies(image.string()), {"Apple partition map", "HFS volume"});
  }
}

TEST(DiskCopyImage, FindsTheVolumeAndChecksTheDisk) {
  REQUIRE_HFSUTILS();
  const TempDir dir;
  const Bytes volume = ReadFileBytes(MakeSampleVolume(dir.path(), 1440));
  const fs::path image = dir.path() / "disk.image";
  Bytes diskCopy = fixtures::DiskCopy42Image(volume, "Sample");
  WriteFileBytes(image, diskCopy);
  ExpectSampleMovies(FindMovies(image.string()), {"DiskCopy 4.2 image", "HFS volume"});

  // A checksum that does not match is a warning, and a sound volume is
  // still read: every picture is written, no input counts as not loaded,
  // and the warning is said once, with the first movie.
  diskCopy[fixtures::kDiskCopyChecksumAt] ^= 0x01;
  WriteFileBytes(image, diskCopy);
  const FoundMovies damaged = FindMovies(image.string());
  const std::string warning =
      "DiskCopy 4.2 image: the disk's checksum does not match; it may be damaged";
  EXPECT_EQ(damaged.problems, Paths{});
  EXPECT_EQ(damaged.warnings, Paths{warning});
  EXPECT_EQ(damaged.movies.size(), SampleMovies().size());

  ExportOptions options;
  const TempDir out;
  options.outputDir = out.path();
  const ExportPlan plan = PlanExport({image.string()}, options);
  std::vector<std::string> notices;
  ExportCallbacks callbacks;
  callbacks.onMovie = [&](const MovieResult& movie) {
    notices.insert(notices.end(), movie.notices.begin(), movie.notices.end());
  };
  const ExportSummary summary = RunExport(plan, options, callbacks);
  EXPECT_EQ(notices, Paths{warning});
  EXPECT_EQ(summary.movies, static_cast<int>(SampleMovies().size()));
  EXPECT_EQ(summary.moviesNotLoaded, 0);
  EXPECT_EQ(summary.picturesWritten, 3 + 2 + 1);
  EXPECT_EQ(ExitStatusOf(summary), 0);
}

TEST(DiskCopyImage, ChecksumAddsWordsAndRotatesRight) {
  // 0 + 0x0001 rotated is 0x80000000; + 0x0002 is 0x80000002, rotated 0x40000001.
  const Bytes words = {0x00, 0x01, 0x00, 0x02};
  EXPECT_EQ(DiskCopyChecksum(0, words), 0x40000001u);
  // Carries out of the top bit are lost before the rotation.
  const Bytes carry = {0xFF, 0xFF};
  EXPECT_EQ(DiskCopyChecksum(0xFFFF0001u, carry), 0x00000000u);
}

// genisoimage writes the HFS side of a hybrid CD inside the ISO 9660 system
// area, with a partition map at 0 or bare at 1024; Macintosh files come from
// MacBinary files in the folder.
TEST(HybridCd, FindsTheMoviesOfTheHfsSide) {
  REQUIRE_HFSUTILS();
  VEXIL_REQUIRE_TOOL(fixtures::HaveGenisoimage(), "genisoimage is not installed");
  const TempDir dir;
  const fs::path tree = dir.path() / "cd";
  // genisoimage turns letters beyond ASCII in MacBinary names into '_'.
  auto movies = SampleMovies();
  movies[2].innerPath = "Movies/Cafe:Bar";
  WriteFileBytes(tree / "Movies" / "Deep" / "Deeper" / "Intro.bin",
                 fixtures::MacBinaryII("Intro", "VWMD", "MMDR", {}, movies[0].bare));
  WriteFileBytes(tree / "Movies" / "INTRO.MMM", movies[1].bare);
  WriteFileBytes(tree / "Movies" / "Cafe.bin",
                 fixtures::MacBinaryII("Cafe/Bar", "VWMD", "MMDR", {}, movies[2].bare));
  WriteFileBytes(tree / "README.TXT", Bytes{'h', 'i'});
  for (const bool partitionMap : {true, false}) {
    SCOPED_TRACE(partitionMap ? "with a partition map" : "bare HFS side");
    const fs::path iso = dir.path() / "hybrid.iso";
    ASSERT_TRUE(fixtures::MakeHybridIso(tree, iso, partitionMap));
    ExpectSampleMovies(
        FindMovies(iso.string()),
        partitionMap ? Paths{"Apple partition map", "HFS volume"} : Paths{"HFS volume"}, movies);
  }
}

TEST(HfsNames, MacRomanAsUtf8WithSlashesAndControlsMadeSafe) {
  const struct {
    Bytes name;
    std::string shown;
  } rows[] = {
      {{'I', 'n', 't', 'r', 'o'}, "Intro"},
      {{'A', '/', 'B'}, "A:B"},
      {{0x80, 0x8E, 0xA5}, "\xC3\x84\xC3\xA9\xE2\x80\xA2"},      // Äé•
      {{0xCA, 0xD2, 0xD3}, "\xC2\xA0\xE2\x80\x9C\xE2\x80\x9D"},  // no-break space “”
      {{0xF0, 0xFF}, "\xEF\xA3\xBF\xCB\x87"},                    // Apple logo, caron
      {{'I', 'c', 'o', 'n', 0x0D}, "Icon\xE2\x90\x8D"},          // Icon U+240D
      {{0x00, 0x1F}, "\xE2\x90\x80\xE2\x90\x9F"},
  };
  for (const auto& row : rows) EXPECT_EQ(HfsNameToUtf8(row.name), row.shown);
}

}  // namespace
}  // namespace vexil
