// A hybrid ISO 9660/HFS disc lists each file once: the Macintosh side first,
// then the files only the ISO side has.
#include "container/hybrid_disc.h"

#include <gtest/gtest.h>

#include "container/archive_forms.h"
#include "container/find_movies.h"
#include "core/archive_search_helpers.h"
#include "core/viewer_movies.h"
#include "fixtures/archive_builder.h"

namespace vexil {
namespace {

using fixtures::Bytes;
using fixtures::MovieBytes;
using fixtures::MovieKind;
using fixtures::PathsOf;

MovieSource InMemory(const Bytes& bytes) {
  return MovieSource::Memory(std::make_shared<const std::vector<std::uint8_t>>(bytes));
}

const Bytes kIntro = MovieBytes(MovieKind::Riff, 1);
const Bytes kShared = MovieBytes(MovieKind::Riff, 2);
const Bytes kIsoOnly = MovieBytes(MovieKind::Riff, 3);
const Bytes kFork = MovieBytes(MovieKind::ResourceFork, 2);

// Stands in for the HFS volume reader: it answers for the volume that
// genisoimage -hfs puts at 1024 and lists what the test put here.
std::vector<WrappedFile> gMacSide;

bool ProbeHfs(std::span<const std::uint8_t> head, const MovieSource&) {
  return head.size() > 1025 && head[1024] == 'B' && head[1025] == 'D';
}
Unwrapped UnwrapHfs(const MovieSource&) {
  return {gMacSide, {}};
}

TEST(HybridDisc, EachFileOnceTheMacSideFirst) {
  const std::optional<Bytes> disc = fixtures::BuildIso(
      {
          {"Movies/Intro.MMM", kIntro},
          {"Shared/Same.MMM", kShared},
          {"IsoOnly/Extra.MMM", kIsoOnly},
          {"FORKS/FORK", {}},  // a D2/D3 movie: its fork only HFS can see
      },
      "-r -hfs");
  if (!disc) GTEST_SKIP() << "genisoimage is not installed";
  gMacSide = {
      {"movies/intro.mmm", InMemory(kIntro), {}},  // the same path, letter case aside
      {"Mac Name.MMM", InMemory(kShared), {}},     // the same bytes under another name
      {"Forks/Fork", SubSource(InMemory({}), 0, 0), InMemory(kFork)},
  };
  const ContainerForm forms[] = {{"HFS", &ProbeHfs, &UnwrapHfs}, Iso9660Form(), ZipForm()};
  const FoundMovies found = FindMovies(InMemory(*disc), forms);
  EXPECT_EQ(found.problems, std::vector<std::string>{});
  EXPECT_EQ(PathsOf(found), (std::vector<std::string>{"movies/intro.mmm", "Mac Name.MMM",
                                                      "Forks/Fork", "IsoOnly/Extra.MMM"}));
  ASSERT_EQ(found.movies.size(), 4u);
  EXPECT_EQ(found.movies[2].format, MovieFormat::ResourceFork);
  EXPECT_EQ(found.movies[2].wrappers, std::vector<std::string>{"HFS"});
  EXPECT_EQ(found.movies[3].wrappers, std::vector<std::string>{"ISO 9660"});
  EXPECT_EQ(fixtures::PicturesOf(found.movies[3].source, found.movies[3].format),
            fixtures::PicturesOf(InMemory(kIsoOnly), MovieFormat::Riff));
  gMacSide.clear();
}

// The same pieces of the disc are the same file, whatever the names; so
// are files of the same size and first bytes. Empty ISO files stand for
// Macintosh files and are dropped.
TEST(HybridDisc, SharedBytesAreOneFile) {
  const Bytes disc(10000, 7);
  const MovieSource image = InMemory(disc);
  auto mac = [](std::string path, MovieSource data) {
    return DiscFile{{std::move(path), std::move(data), {}}, "HFS"};
  };
  auto iso = [](std::string path, MovieSource data) {
    return DiscFile{{std::move(path), std::move(data), {}}, "ISO 9660"};
  };
  const Bytes other(5000, 1);
  const std::vector<DiscFile> merged = MergeHybridSides(
      {mac("A", SubSource(image, 2048, 100)), mac("B", InMemory(other))},
      {
          iso("X", SubSource(image, 2048, 100)),  // same pieces
          iso("Y", SubSource(image, 4096, 100)),  // other pieces, but the same bytes
          iso("W", SubSource(image, 4096, 99)),   // shorter: a file of its own
          iso("E", SubSource(image, 0, 0)),       // empty
      });
  std::vector<std::string> paths;
  for (const DiscFile& file : merged) paths.push_back(file.file.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"A", "B", "W"}));
}

}  // namespace
}  // namespace vexil
