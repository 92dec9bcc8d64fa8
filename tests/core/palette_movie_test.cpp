// A palette of another movie named by a file: found inside its wrapper as
// opening finds a movie, and refused at once, with the reason, when it cannot
// serve.
#include "viewer/palette_movie.h"

#include <gtest/gtest.h>

#include "fixtures/archive_builder.h"
#include "fixtures/mac_wrapper_builder.h"
#include "fixtures/resource_fork_builder.h"
#include "fixtures/riff_builder.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

using fixtures::Bytes;

// A resource fork with an empty cast and one CLUT of a single colour under the given id, so a
// lookup succeeds for that id and fails for the one beside it.
Bytes ForkWithPalette(std::int16_t id) {
  return fixtures::BuildResourceFork(
      {{"VWCR", 1024, fixtures::CastData({})}, {"CLUT", id, fixtures::ClutData({0x102030})}});
}

// Builds the choice as it stands before resolving: a path and an id, with the source not yet
// narrowed to a range of the file.
PaletteOverride OtherMovie(const std::string& path, std::int32_t id) {
  PaletteOverride choice;
  choice.kind = PaletteOverride::Kind::OtherMovie;
  choice.clutId = id;
  choice.otherMovie = MovieSource(path);
  return choice;
}

TEST(PaletteMovie, IsFoundInsideItsWrapperOrRefusedWithTheReason) {
  const Bytes fork = ForkWithPalette(1028);
  const fixtures::TempFile bare(fork, "palette.rsrc");
  fixtures::MacFile wrapped;
  wrapped.name = "palette";
  wrapped.resource = fork;
  const fixtures::TempFile macBinary(fixtures::MacBinary(wrapped), "palette.bin");
  // Here the palette is cast member 3, and the rows below ask for it as id 3: a RIFX palette goes
  // by its member number, where a fork's goes by its CLUT resource id.
  const Bytes rifx =
      fixtures::BuildRifxMovie(
          {.libraries = {fixtures::RifxLibrary{.palettes = {{.member = 3, .colours = {0xFF}}}}}})
          .bytes;
  const fixtures::TempFile director(rifx, "PALETTE.DIR");
  // Both movies hold palette 1028, so the refusal can only come from there being two of them.
  const fixtures::TempFile twoMovies(fixtures::BuildZip({{"a/one.vwm", fork}, {"b/two.vwm", fork}}),
                                     "two.zip");
  const fixtures::TempFile text(Bytes(200, 'x'), "notes.txt");
  // forMovie is the format of the movie that would wear the palette, not of the file it is taken
  // from.
  struct Case {
    std::string path;
    std::int32_t id;
    MovieFormat forMovie;
    std::string why;  // empty: taken
  };
  // ResourceFork and Riff movies share palettes with each other, Rifx movies only among
  // themselves, and None sets no limit: the fork's palette 1028 is taken for the first two and for
  // None, but refused for Rifx.
  const std::vector<Case> cases = {
      {bare.path(), 1028, MovieFormat::ResourceFork, ""},
      {bare.path(), 1028, MovieFormat::Riff, ""},
      {macBinary.path(), 1028, MovieFormat::None, ""},
      {macBinary.path(), 1029, MovieFormat::ResourceFork, "the movie has no palette 1029"},
      {director.path(), 3, MovieFormat::Rifx, ""},
      {director.path(), 3, MovieFormat::ResourceFork,
       "a Director 2 or 3 movie takes palettes only from Director 2 or 3 movies"},
      {bare.path(), 1028, MovieFormat::Rifx,
       "a Director 4 or later movie takes palettes only from Director 4 or later movies"},
      {twoMovies.path(), 1028, MovieFormat::None,
       "the file holds 2 movies; take the palette from a file of one movie"},
      {text.path(), 1, MovieFormat::None, "the file is not a Director movie in a form Vexil reads"},
      {"/nonexistent/palette.bin", 1, MovieFormat::None, "No such file or directory"},
  };
  for (const Case& c : cases) {
    PaletteOverride choice = OtherMovie(c.path, c.id);
    std::string why;
    const bool taken = ResolvePaletteMovie(choice, c.forMovie, why);
    EXPECT_EQ(taken, c.why.empty()) << c.path << " " << c.id << ": " << why;
    // Holds for both outcomes: a choice that is taken must leave the reason empty.
    EXPECT_EQ(why, c.why) << c.path << " " << c.id;
    if (taken) {
      // Pointed at the movie's own bytes: a wrapped fork is a range of its file.
      EXPECT_EQ(choice.otherMovie.path, c.path);
      // Of the files taken, only the MacBinary has more in it than the movie; the bare fork and
      // PALETTE.DIR are the movie from first byte to last.
      EXPECT_EQ(choice.otherMovie.wholeFile(), c.path != macBinary.path()) << c.path;
    } else {
      EXPECT_EQ(choice, OtherMovie(c.path, c.id)) << "a refused choice is left as it was";
    }
  }
}

// A built-in palette has no file to look for, so resolving succeeds at once and changes neither
// the name nor the reason. A caller can pass any such choice through without testing its kind
// first.
TEST(PaletteMovie, OtherChoicesAreLeftAlone) {
  PaletteOverride builtIn;
  builtIn.kind = PaletteOverride::Kind::BuiltIn;
  builtIn.builtInName = "grey";
  std::string why;
  EXPECT_TRUE(ResolvePaletteMovie(builtIn, MovieFormat::None, why));
  EXPECT_EQ(builtIn.builtInName, "grey");
  EXPECT_TRUE(why.empty());
}

}  // namespace
}  // namespace vexil
