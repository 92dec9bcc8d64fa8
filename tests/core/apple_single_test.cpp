// AppleSingle and AppleDouble: the entry table walked within the file, and a
// wrapped movie that shows the pictures of the bare one.
#include "container/apple_single.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "container/find_movies.h"
#include "container/identify.h"
#include "core/viewer_movies.h"
#include "fixtures/mac_wrapper_builder.h"
#include "fixtures/movie_pictures.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

using fixtures::AppleEntry;
using fixtures::Bytes;
using fixtures::MacFile;

// The movie lies in the resource fork and has three pictures; the data fork stays empty.
MacFile Movie() {
  MacFile file;
  file.resource = fixtures::MovieBytes(fixtures::MovieKind::ResourceFork, 3);
  return file;
}

// Each case goes through both steps, the probe on the first bytes and then the unwrapping, since a
// file may be recognised and still have entries that are refused.
TEST(AppleSingle, EntryTablesTakenAndRefused) {
  const MacFile movie = Movie();
  const Bytes fork = movie.resource;
  // Takes the bytes by value, so each case damages its own copy and the shared file stays whole.
  auto patched = [](Bytes bytes, const std::function<void(Bytes&)>& patch) {
    patch(bytes);
    return bytes;
  };
  const Bytes single = fixtures::AppleSingle(movie);
  // Two entries whose table ends at byte 50, where the first fork begins. Moving the second to 51
  // makes the forks overlap.
  const Bytes twoForks = fixtures::AppleFile(fixtures::kAppleDoubleMagic, {{1, fork}, {2, fork}});
  struct Case {
    const char* what;
    Bytes bytes;
    bool probed;
    std::string problem;  // a part of it
    bool resourceFork;    // entry 2 handed on, and it is the movie
  };
  // The version and the entry count are judged by the probe: a count of 0xFFFF would need 65535 x
  // 12 = 786420 bytes of table. Bad offsets and lengths are left to the unwrapping, which names
  // them in its problem.
  const Case cases[] = {
      {"AppleSingle", single, true, "", true},
      {"AppleDouble", fixtures::AppleDouble(movie), true, "", true},
      {"version 1", patched(single, [](Bytes& b) { b[5] = 1; }), true, "", true},
      {"version 3", patched(single, [](Bytes& b) { b[5] = 3; }), false, "", false},
      {"other magic", patched(single, [](Bytes& b) { b[3] = 0x08; }), false, "", false},
      {"no entries", fixtures::AppleFile(fixtures::kAppleDoubleMagic, {}), true, "", false},
      {"a table longer than the file",
       patched(single, [](Bytes& b) { b[24] = 0xFF, b[25] = 0xFF; }), false, "", false},
      {"the fork past the end",
       patched(single,
               [](Bytes& b) {
                 // The argument is a position in the table, not an entry's id; here position 2
                 // happens to hold id 2. The length follows the four bytes of the offset, hence
                 // the + 4.
                 fixtures::SetBE32(b, fixtures::AppleEntryOffsetField(2) + 4, 0xFFFFFFFF);
               }),
       true, "entry 2 (4294967295 bytes at", false},
      {"the fork's offset past the end",
       patched(
           single,
           [](Bytes& b) { fixtures::SetBE32(b, fixtures::AppleEntryOffsetField(2), 0xFFFFFFF0); }),
       true, "runs past the end", false},
      {"another entry past the end (the fork still taken)",
       patched(single,
               [](Bytes& b) {
                 // Position 0 holds the entry with id 3, which is the number the problem names.
                 fixtures::SetBE32(b, fixtures::AppleEntryOffsetField(0) + 4, 0x10000000);
               }),
       true, "entry 3", true},
      {"forks that overlap",
       patched(twoForks,
               [](Bytes& b) { fixtures::SetBE32(b, fixtures::AppleEntryOffsetField(1), 50 + 1); }),
       true, "the data fork and the resource fork overlap", false},
      {"a fork over the entry table",
       patched(single,
               [](Bytes& b) { fixtures::SetBE32(b, fixtures::AppleEntryOffsetField(2), 0); }),
       true, "overlaps the entry table", false},
      {"many entries past the end, a few named",
       [] {
         // A thousand bad entries must not make a thousand messages: three are named and the other
         // 997 counted.
         std::vector<AppleEntry> entries(1000, AppleEntry{7, {}});
         Bytes b = fixtures::AppleFile(fixtures::kAppleSingleMagic, entries);
         for (std::size_t k = 0; k < entries.size(); ++k)
           fixtures::SetBE32(b, fixtures::AppleEntryOffsetField(k), 0xFFFFFF00);
         return b;
       }(),
       true, "entry 7 (0 bytes at 4294967040) runs past the end of the file; and 997 more", false},
      {"a second resource entry (the first stands)",
       fixtures::AppleFile(fixtures::kAppleDoubleMagic, {{2, fork}, {2, Bytes(64, 1)}}), true, "",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fixtures::TempFile file(c.bytes, "._movie");
    const MovieSource source(file.path());
    // Span::first must not be asked for more than there is, and some of these files are shorter
    // than 2048 bytes.
    const auto head = std::span(c.bytes).first(std::min<std::size_t>(c.bytes.size(), 2048));
    const bool probed = ProbeAppleSingle(head, source) || ProbeAppleDouble(head, source);
    // The two probes must not both claim a file, or it would be unwrapped under two names.
    EXPECT_FALSE(ProbeAppleSingle(head, source) && ProbeAppleDouble(head, source));
    EXPECT_EQ(probed, c.probed);
    if (!probed) continue;
    const Unwrapped inside = UnwrapAppleSingle(source);
    // An empty text is found in any string, so the cases without a problem need an exact
    // comparison.
    if (c.problem.empty())
      EXPECT_EQ(inside.problem, "");
    else
      EXPECT_NE(inside.problem.find(c.problem), std::string::npos) << inside.problem;
    // The size is tested before the first file is looked at, because a refused fork can leave the
    // list empty.
    const bool fork = inside.files.size() == 1 && inside.files[0].resource &&
                      IdentifyMovie(*inside.files[0].resource) == MovieFormat::ResourceFork;
    EXPECT_EQ(fork, c.resourceFork);
  }
}

TEST(AppleSingle, WrappedMovieGivesTheBareMoviesPictures) {
  const MacFile movie = Movie();
  const fixtures::TempFile bare(movie.resource, "movie.vwm");
  const std::vector<Bytes> expected = fixtures::PicturesOfFile(bare.path());
  ASSERT_EQ(expected.size(), 3u);

  // A RIFF movie in the data fork of an AppleSingle file is found as well.
  MacFile riff;
  riff.data = fixtures::MovieBytes(fixtures::MovieKind::Riff, 2);
  const fixtures::TempFile bareRiff(riff.data, "MOVIE.MMM");

  const struct {
    const char* what;
    Bytes bytes;
    // A reference, although the last row gives it a temporary: brace initialisation of the
    // aggregate keeps that temporary alive as long as forms itself.
    const std::vector<Bytes>& pictures;
    const char* wrapper;
  } forms[] = {
      {"AppleSingle", fixtures::AppleSingle(movie), expected, "AppleSingle"},
      {"AppleDouble on its own", fixtures::AppleDouble(movie), expected, "AppleDouble"},
      {"AppleSingle with a RIFF data fork", fixtures::AppleSingle(riff),
       fixtures::PicturesOfFile(bareRiff.path()), "AppleSingle"},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.what);
    const fixtures::TempFile file(form.bytes, "movie");
    const FoundMovies found = FindMovies(file.path());
    ASSERT_EQ(found.movies.size(), 1u);
    EXPECT_TRUE(found.problems.empty());
    EXPECT_EQ(found.movies[0].wrappers, std::vector<std::string>{form.wrapper});
    EXPECT_EQ(fixtures::PicturesOf(found.movies[0]), form.pictures);
    // Two empty lists would be equal, so the comparison above needs this beside it.
    EXPECT_FALSE(form.pictures.empty());
  }
}

}  // namespace
}  // namespace vexil
