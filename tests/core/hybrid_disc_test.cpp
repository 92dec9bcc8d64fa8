// A hybrid ISO 9660/HFS disc lists each movie once: the Macintosh side's,
// then those only the ISO side has.
#include "container/hybrid_disc.h"

#include <gtest/gtest.h>

#include <cstring>

#include "container/archive_forms.h"
#include "container/find_movies.h"
#include "container/iso9660_form.h"
#include "core/viewer_movies.h"
#include "fixtures/archive_builder.h"
#include "fixtures/movie_pictures.h"
#include "fixtures/tool_checks.h"

namespace vexil {
namespace {

using fixtures::Bytes;
using fixtures::InnerPaths;
using fixtures::MovieBytes;
using fixtures::MovieKind;

MovieSource InMemory(const Bytes& bytes) {
  return MovieSource::Memory(std::make_shared<const std::vector<std::uint8_t>>(bytes));
}

const Bytes kIntro = MovieBytes(MovieKind::Riff, 1);
const Bytes kShared = MovieBytes(MovieKind::Riff, 2);
const Bytes kIsoOnly = MovieBytes(MovieKind::Riff, 3);
const Bytes kFork = MovieBytes(MovieKind::ResourceFork, 2);

// Stand in for the disk image readers. "HFS" answers for the volume that
// genisoimage -hfs puts at 1024 and lists what the test put in gMacSide.
// Or "Partition map" answers for that disc instead and hands back one
// partition, marked "HFSV", for "HFS" to list: the volume's files are then
// a level further down.
std::vector<WrappedFile> gMacSide;

bool ProbeDisc(std::span<const std::uint8_t> head, const MovieSource&) {
  return head.size() > 1025 && head[1024] == 'B' && head[1025] == 'D';
}
bool ProbePartition(std::span<const std::uint8_t> head, const MovieSource&) {
  return head.size() >= 4 && std::memcmp(head.data(), "HFSV", 4) == 0;
}
Unwrapped UnwrapHfs(const MovieSource&) {
  return {gMacSide, {}};
}
Unwrapped UnwrapPartitions(const MovieSource&) {
  return {{{"Apple_HFS", InMemory({'H', 'F', 'S', 'V'}), {}}}, {}};
}

TEST(HybridDisc, EachMovieOnceTheMacSideFirst) {
  const std::optional<Bytes> disc = fixtures::BuildIso(
      {
          {"Movies/Intro.MMM", kIntro},
          {"Shared/Same.MMM", kShared},
          {"IsoOnly/Extra.MMM", kIsoOnly},
          {"FORKS/FORK", {}},  // a D2/D3 movie: its fork only HFS can see
      },
      "-r -hfs");
  VEXIL_REQUIRE_TOOL(disc, "genisoimage is not installed");
  gMacSide = {
      {"movies/intro.mmm", InMemory(kIntro), {}},  // the same path, letter case aside
      {"Mac Name.MMM", InMemory(kShared), {}},     // the same bytes under another name
      {"Forks/Fork", SubSource(InMemory({}), 0, 0), InMemory(kFork)},
  };
  struct Row {
    const char* what;
    std::vector<ContainerForm> forms;
    std::string volume;  // where the volume's files are
    std::vector<std::string> macWrappers;
  };
  const Row rows[] = {
      {"bare volume", {{"HFS", &ProbeDisc, &UnwrapHfs}, Iso9660Form(), ZipForm()}, "", {"HFS"}},
      {"partition map",
       {{"Partition map", &ProbeDisc, &UnwrapPartitions},
        {"HFS", &ProbePartition, &UnwrapHfs},
        Iso9660Form(),
        ZipForm()},
       "Apple_HFS/",
       {"Partition map", "HFS"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const FoundMovies found = FindMovies(InMemory(*disc), row.forms);
    EXPECT_EQ(found.problems, std::vector<std::string>{});
    EXPECT_EQ(InnerPaths(found), (std::vector<std::string>{
                                     row.volume + "movies/intro.mmm", row.volume + "Mac Name.MMM",
                                     row.volume + "Forks/Fork", "IsoOnly/Extra.MMM"}));
    ASSERT_EQ(found.movies.size(), 4u);
    EXPECT_EQ(found.movies[2].format, MovieFormat::ResourceFork);
    EXPECT_EQ(found.movies[2].wrappers, row.macWrappers);
    EXPECT_EQ(found.movies[3].wrappers, std::vector<std::string>{"ISO 9660"});
    EXPECT_EQ(fixtures::PicturesOf(found.movies[3].source, found.movies[3].format),
              fixtures::PicturesOf(InMemory(kIsoOnly), MovieFormat::Riff));
  }
  gMacSide.clear();
}

// After the disc's own path, a Macintosh path that equals or ends with the
// ISO path is the same movie; so are the same pieces of the disc, and
// movies of the same size and first bytes.
TEST(HybridDisc, SharedMoviesAreDroppedFromTheIsoSide) {
  const MovieSource image = InMemory(Bytes(10000, 7));
  auto movie = [](std::string path, MovieSource source) {
    return FoundMovie{std::move(path), MovieFormat::Riff, std::move(source), {}};
  };
  const std::vector<FoundMovie> mac = {
      movie("cd.iso/Disc/Movies/A.MMM", SubSource(image, 2048, 100)),
      movie("cd.iso/B", InMemory(Bytes(5000, 1))),
  };
  const std::vector<FoundMovie> iso = IsoOnlyMovies(
      mac,
      {
          movie("cd.iso/MOVIES/A.MMM", InMemory(Bytes(3, 0))),      // the path ends a Mac one
          movie("cd.iso/X", SubSource(image, 2048, 100)),           // the same pieces
          movie("cd.iso/Y", SubSource(image, 4096, 100)),           // other pieces, the same bytes
          movie("cd.iso/W", SubSource(image, 4096, 99)),            // shorter: a movie of its own
          movie("cd.iso/S/A.MMM", InMemory(Bytes(4, 0))),           // another folder
          movie("cd.iso/ISC/MOVIES/A.MMM", InMemory(Bytes(5, 0))),  // not a whole folder name
      },
      "cd.iso");
  std::vector<std::string> paths;
  for (const FoundMovie& m : iso) paths.push_back(m.innerPath);
  EXPECT_EQ(paths,
            (std::vector<std::string>{"cd.iso/W", "cd.iso/S/A.MMM", "cd.iso/ISC/MOVIES/A.MMM"}));
}

}  // namespace
}  // namespace vexil
