// MacBinary: which headers are taken, what a hostile one gives, and that a
// wrapped movie shows the pictures of the bare one.
#include "container/mac_binary.h"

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

using fixtures::Bytes;
using fixtures::MacBinaryOptions;
using fixtures::MacBinaryVersion;
using fixtures::MacFile;

// Only the resource fork is filled, so the wrapped file has an empty data fork unless a test adds
// one.
MacFile WrappedMovie(int bitmaps = 3) {
  MacFile file;
  file.resource = fixtures::MovieBytes(fixtures::MovieKind::ResourceFork, bitmaps);
  return file;
}

// What a file gave at the two stages, probing and unwrapping. A file refused by the probe keeps
// the defaults of the other two fields, which is why the refused cases below expect an empty
// problem and no fork.
struct Outcome {
  bool probed = false;
  std::string problem;
  bool resourceFork = false;
};

// Takes the bytes through a real file, because the unwrapping reads from a MovieSource and not
// from memory.
Outcome Try(const Bytes& bytes) {
  const fixtures::TempFile file(bytes, "wrapped");
  const MovieSource source(file.path());
  Outcome out;
  // The probe gets at most the first 2048 bytes, along with the source. The minimum keeps the span
  // in range for short input such as the 100-byte case.
  out.probed =
      ProbeMacBinary(std::span(bytes).first(std::min<std::size_t>(bytes.size(), 2048)), source);
  if (!out.probed) return out;
  const Unwrapped inside = UnwrapMacBinary(source);
  out.problem = inside.problem;
  // The fork must be the movie itself, not just as long as it.
  out.resourceFork = inside.files.size() == 1 && inside.files[0].resource &&
                     IdentifyMovie(*inside.files[0].resource) == MovieFormat::ResourceFork;
  return out;
}

TEST(MacBinary, HeadersTakenAndRefused) {
  const MacFile movie = WrappedMovie();
  MacFile withData = movie;
  // 300 bytes is no multiple of MacBinary's 128-byte blocks, so this fork needs 84 bytes of
  // padding to reach 384. That makes the padded and unpadded forms differ.
  withData.data = Bytes(300, 0x5A);
  MacFile dataOnly;
  dataOnly.data = Bytes(300, 0x5A);
  // Changes the finished bytes and leaves the stored CRC as it was. It suits cases that alter only
  // the length of the file, where the header stays valid.
  auto patched = [&](MacBinaryOptions options, const std::function<void(Bytes&)>& patch) {
    Bytes bytes = fixtures::MacBinary(movie, options);
    patch(bytes);
    return bytes;
  };
  // Recomputes the CRC after the change, so that a refusal comes from the changed field and not
  // from a checksum that no longer fits.
  auto refixed = [&](MacBinaryOptions options, const std::function<void(Bytes&)>& patch) {
    return patched(options, [&](Bytes& b) {
      patch(b);
      fixtures::FixMacBinaryCrc(b);
    });
  };
  const MacBinaryOptions one{.version = MacBinaryVersion::I};
  const MacBinaryOptions two{.version = MacBinaryVersion::II};
  struct Case {
    const char* what;
    Bytes bytes;
    bool probed;
    std::string problem;  // a part of it
    bool resourceFork;
  };
  const Case cases[] = {
      {"III", fixtures::MacBinary(movie), true, "", true},
      {"II", fixtures::MacBinary(movie, two), true, "", true},
      {"I, padded exactly", fixtures::MacBinary(movie, one), true, "", true},
      {"III with a data fork", fixtures::MacBinary(withData), true, "", true},
      {"II with a secondary header", fixtures::MacBinary(movie, {.secondaryHeader = 200}), true, "",
       true},
      {"III, last fork unpadded", fixtures::MacBinary(movie, {.padLastFork = false}), true, "",
       true},
      {"III, data fork only, unpadded", fixtures::MacBinary(dataOnly, {.padLastFork = false}), true,
       "", false},
      {"I, last fork unpadded",
       fixtures::MacBinary(movie, {.version = MacBinaryVersion::I, .padLastFork = false}), false,
       "", false},
      {"I with bytes after the forks", patched(one, [](Bytes& b) { b.resize(b.size() + 128, 0); }),
       false, "", false},
      {"III, bad CRC", fixtures::MacBinary(movie, {.badCrc = true}), true, "CRC", false},
      {"all zero", Bytes(4096, 0), false, "", false},
      {"byte 0 set", refixed({}, [](Bytes& b) { b[0] = 1; }), false, "", false},
      {"byte 74 set", refixed({}, [](Bytes& b) { b[74] = 1; }), false, "", false},
      {"byte 82 set", refixed({}, [](Bytes& b) { b[82] = 1; }), false, "", false},
      {"empty name", refixed({}, [](Bytes& b) { b[1] = 0; }), false, "", false},
      {"name of 64", refixed({}, [](Bytes& b) { b[1] = 64; }), false, "", false},
      {"short header", patched({}, [](Bytes& b) { b.resize(100); }), false, "", false},
      {"resource fork past the end",
       refixed(
           {},
           [](Bytes& b) { fixtures::SetBE32(b, fixtures::kMacBinaryResourceLength, 0xFFFFFFFF); }),
       true, "resource fork (4294967295 bytes) runs past the end", false},
      {"data fork past the end",
       refixed({},
               [](Bytes& b) { fixtures::SetBE32(b, fixtures::kMacBinaryDataLength, 0x7FFFFFF0); }),
       true, "data fork", false},
      {"forks cut short", patched({}, [](Bytes& b) { b.resize(b.size() - 200); }), true,
       "runs past the end", false},
      {"secondary header past the end",
       refixed({},
               [](Bytes& b) {
                 // The secondary header's length is a big-endian word at byte 120. Both bytes set
                 // make it 65535, which pushes the forks beyond the end of the file.
                 b[120] = 0xFF;
                 b[121] = 0xFF;
               }),
       true, "runs past the end", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome got = Try(c.bytes);
    EXPECT_EQ(got.probed, c.probed);
    // An empty expectation needs its own comparison, since searching for an empty string succeeds
    // in any text and would hide an unexpected problem.
    if (c.problem.empty())
      EXPECT_EQ(got.problem, "");
    else
      EXPECT_NE(got.problem.find(c.problem), std::string::npos) << got.problem;
    EXPECT_EQ(got.resourceFork, c.resourceFork);
  }
}

TEST(MacBinary, WrappedMovieGivesTheBareMoviesPictures) {
  const MacFile movie = WrappedMovie(3);
  const fixtures::TempFile bare(movie.resource, "movie.vwm");
  const std::vector<Bytes> expected = fixtures::PicturesOfFile(bare.path());
  // Without this count, two empty lists would compare equal below and the test would pass with no
  // picture shown.
  ASSERT_EQ(expected.size(), 3u);
  // The last two forms leave the version at its default, which is III, and vary the padding and
  // the secondary header instead. The secondary header of 5 bytes checks a length that does not
  // fill a block.
  const MacBinaryOptions forms[] = {{.version = MacBinaryVersion::I},
                                    {.version = MacBinaryVersion::II},
                                    {.version = MacBinaryVersion::III},
                                    {.padLastFork = false},
                                    {.secondaryHeader = 5}};
  for (const MacBinaryOptions& options : forms) {
    SCOPED_TRACE(static_cast<int>(options.version));
    const fixtures::TempFile file(fixtures::MacBinary(movie, options), "Movie");
    const FoundMovies found = FindMovies(file.path());
    // This must stop the test on failure, because the checks after it index the first movie.
    ASSERT_EQ(found.movies.size(), 1u);
    EXPECT_TRUE(found.container);
    // The wrapper holds a single file, so there is no path inside it to report; only the wrapper's
    // name is listed.
    EXPECT_EQ(found.movies[0].innerPath, "");
    EXPECT_EQ(found.movies[0].wrappers, std::vector<std::string>{"MacBinary"});
    EXPECT_EQ(fixtures::PicturesOf(found.movies[0]), expected);
  }

  // A damaged header says so, and nothing is opened.
  const fixtures::TempFile damaged(fixtures::MacBinary(movie, {.badCrc = true}), "Movie");
  // A bad CRC yields a message and no movie, even though the fork behind the header is intact.
  const FoundMovies found = FindMovies(damaged.path());
  EXPECT_TRUE(found.movies.empty());
  EXPECT_EQ(found.problems, std::vector<std::string>{
                                "MacBinary: the header CRC does not match (the file is damaged)"});
}

}  // namespace
}  // namespace vexil
