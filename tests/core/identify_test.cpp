// Movies told by their bytes: fixtures, the shared corpus and the real movies.
#include "container/identify.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/viewer_movies.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;

MovieFormat Identify(const Bytes& bytes) {
  const fixtures::TempFile file(bytes, "movie");
  return IdentifyMovie(MovieSource(file.path()));
}

TEST(IdentifyMovie, FixtureMoviesAndLookalikes) {
  EXPECT_EQ(Identify(fixtures::MovieBytes(fixtures::MovieKind::ResourceFork, 2)),
            MovieFormat::ResourceFork);
  EXPECT_EQ(Identify(fixtures::MovieBytes(fixtures::MovieKind::Riff, 2)), MovieFormat::Riff);

  auto tagged = [](const char* a, const char* b) {
    Bytes bytes(64, 0);
    std::copy(a, a + 4, bytes.begin());
    std::copy(b, b + 4, bytes.begin() + 8);
    return bytes;
  };
  EXPECT_EQ(Identify(tagged("RIFF", "RMMP")), MovieFormat::Riff);
  EXPECT_EQ(Identify(tagged("RIFF", "WAVE")), MovieFormat::None);
  EXPECT_EQ(Identify(tagged("RIFX", "MV93")), MovieFormat::Rifx);
  EXPECT_EQ(Identify(tagged("XFIR", "39VM")), MovieFormat::Rifx);
  // Cast files from Director 5 on may carry their own codec.
  EXPECT_EQ(Identify(tagged("RIFX", "MC95")), MovieFormat::Rifx);
  EXPECT_EQ(Identify(tagged("XFIR", "59CM")), MovieFormat::Rifx);
  EXPECT_EQ(Identify(tagged("RIFX", "MC96")), MovieFormat::None);
  // Compressed movies and casts go to the same reader.
  EXPECT_EQ(Identify(tagged("RIFX", "FGDM")), MovieFormat::Rifx);
  EXPECT_EQ(Identify(tagged("XFIR", "MDGF")), MovieFormat::Rifx);
  EXPECT_EQ(Identify(tagged("RIFX", "FGDC")), MovieFormat::Rifx);
  EXPECT_EQ(Identify(tagged("XFIR", "CDGF")), MovieFormat::Rifx);
  EXPECT_EQ(Identify(Bytes(4096, 0)), MovieFormat::None);
  EXPECT_EQ(Identify(Bytes{}), MovieFormat::None);

  // An application's or a font's fork is no movie: no Director types.
  EXPECT_EQ(Identify(fixtures::BuildResourceFork({{"ICN#", 128, Bytes(256, 1)}})),
            MovieFormat::None);
  EXPECT_EQ(Identify(fixtures::BuildResourceFork({{"VWSC", 1024, Bytes(8, 0)}})),
            MovieFormat::ResourceFork);

  // A fork header whose map runs past the end of the file is no fork.
  Bytes cut = fixtures::MovieBytes(fixtures::MovieKind::ResourceFork, 2);
  cut.resize(cut.size() - 1);
  EXPECT_EQ(Identify(cut), MovieFormat::None);
}

TEST(IdentifyMovie, SharedMovies) {
  const fs::path shared = VEXIL_SHARED_DIR;
  if (!fs::exists(shared / "corpus")) GTEST_SKIP() << "no shared corpus beside the checkout";
  int seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(shared / "corpus")) {
    const std::string name = entry.path().filename().string();
    if (name != "movie.vwm" && name != "MOVIE.MMM") continue;
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(IdentifyMovie(MovieSource(entry.path().string())),
              name == "MOVIE.MMM" ? MovieFormat::Riff : MovieFormat::ResourceFork);
    ++seen;
  }
  for (const auto& entry : fs::directory_iterator(shared / "realdata")) {
    if (entry.path().extension() != ".rsrc") continue;
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(IdentifyMovie(MovieSource(entry.path().string())), MovieFormat::ResourceFork);
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace vexil
