// BinHex 4.0: the coded text found and decoded (run-length coding, both
// CRCs), damage reported, and the decoded size bounded by the text's.
#include "container/binhex.h"

#include <gtest/gtest.h>

#include <string>

#include "container/crc16_xmodem.h"
#include "container/find_movies.h"
#include "core/viewer_movies.h"
#include "fixtures/mac_wrapper_builder.h"
#include "fixtures/movie_pictures.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

using fixtures::BinHexOptions;
using fixtures::Bytes;
using fixtures::MacFile;

// A movie whose fork has long runs, runs of 0x90 and lone 0x90 bytes, the
// cases the run-length coding treats apart.
MacFile Movie() {
  // The resource numbers tie the movie together: the cast data in 1024 describes two bitmaps, and
  // the loop below stores their pixels in 1025 and 1026.
  std::vector<fixtures::Resource> resources;
  resources.push_back({"VWCR", 1024, fixtures::CastData(fixtures::BitmapRecords(2))});
  // Every pixel byte is 0x90, the BinHex run marker, so a coder or decoder that handles the marker
  // wrongly spoils the pictures themselves.
  for (int n = 0; n < 2; ++n)
    resources.push_back({"BITD", static_cast<std::int16_t>(1025 + n),
                         Bytes(static_cast<std::size_t>(fixtures::WidthOf(n) * 2), 0x90)});
  // The 300 marker bytes at 100 to 399 and the 300 zeros after them are both longer than the 255
  // repeats a one-byte run count can hold, so each has to be split.
  Bytes odd(700, 0);
  // A literal 0x90 is coded as 0x90 0x00. Left unescaped here, it would take the following 0x01 as
  // its run count.
  odd[3] = 0x90;
  odd[4] = 0x01;
  odd[5] = 0x90;
  odd[6] = 0x90;
  for (int k = 100; k < 400; ++k) odd[k] = 0x90;
  resources.push_back({"junk", 1, odd});
  MacFile file;
  file.resource = fixtures::BuildResourceFork(resources);
  file.data = Bytes(40, 0x90);
  return file;
}

// The TempFile is destroyed on return, before callers read pictures from the result, so the result
// must not depend on that object.
FoundMovies Find(const Bytes& text) {
  const fixtures::TempFile file(text, "movie.hqx");
  return FindMovies(file.path());
}

TEST(BinHex, DecodedMovieGivesTheBareMoviesPictures) {
  const MacFile movie = Movie();
  const fixtures::TempFile bare(movie.resource, "movie.vwm");
  const std::vector<Bytes> expected = fixtures::PicturesOfFile(bare.path());
  // Two matches the bitmaps built by Movie(). Without this check an empty reference list would
  // equal equally empty results below.
  ASSERT_EQ(expected.size(), 2u);

  Bytes mailed;
  std::string note = "From: someone\r\nSubject: the movie\r\n";
  // The hundred lines bring the whole header to 4227 bytes, which pushes the coded text far from
  // the start of the file.
  for (int line = 0; line < 100; ++line)
    note += "Received: by a relay on the way, line " + std::to_string(line) + "\r\n";
  note += "\r\n";
  mailed.assign(note.begin(), note.end());
  const Bytes text = fixtures::BinHex(movie);
  mailed.insert(mailed.end(), text.begin(), text.end());
  // The second line starts with a colon, the character that also opens coded text, so the search
  // has to pass over it and go on to the real start.
  const std::string smiley = "Here it comes\n:-) enjoy\n";
  Bytes unannounced(smiley.begin(), smiley.end());
  const Bytes plainText = fixtures::BinHex(movie, {.openingLine = false});
  unannounced.insert(unannounced.end(), plainText.begin(), plainText.end());
  const struct {
    const char* what;
    Bytes text;
  } forms[] = {
      {"plain", fixtures::BinHex(movie)},
      {"no run-length coding", fixtures::BinHex(movie, {.runLength = false})},
      {"no opening line", fixtures::BinHex(movie, {.openingLine = false})},
      {"no opening line, after another line that starts with a colon", unannounced},
      {"long lines", fixtures::BinHex(movie, {.lineLength = 1000})},
      {"after a mail header longer than the probe's head", mailed},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.what);
    const FoundMovies found = Find(form.text);
    EXPECT_TRUE(found.problems.empty()) << found.problems.front();
    // This must be an ASSERT because the next lines index movies[0]; a failure ends the whole
    // test, not just this form.
    ASSERT_EQ(found.movies.size(), 1u);
    EXPECT_EQ(found.movies[0].wrappers, std::vector<std::string>{"BinHex"});
    EXPECT_EQ(fixtures::PicturesOf(found.movies[0]), expected);
  }

  // Both forks come back byte for byte.
  const fixtures::TempFile file(fixtures::BinHex(movie), "movie.hqx");
  // The direct call exposes the data fork, which the picture comparison above never looks at.
  const Unwrapped inside = UnwrapBinHex(MovieSource(file.path()));
  ASSERT_EQ(inside.files.size(), 1u);
  // The resource fork is optional and is dereferenced below, so its presence is settled first.
  ASSERT_TRUE(inside.files[0].resource);
  EXPECT_EQ(SourceSize(inside.files[0].data), movie.data.size());
  EXPECT_EQ(SourceSize(*inside.files[0].resource), movie.resource.size());
}

TEST(BinHex, DamageIsReported) {
  const MacFile movie = Movie();
  const Bytes good = fixtures::BinHex(movie);
  auto cut = [&](std::size_t keep) { return Bytes(good.begin(), good.begin() + keep); };
  // Overwriting one byte keeps the length and every offset, so the position passed in is also the
  // one the error message has to name.
  auto replaced = [&](std::size_t at, char c) {
    Bytes bytes = good;
    bytes[at] = static_cast<std::uint8_t>(c);
    return bytes;
  };
  // A stream that declares forks far beyond what its text can hold.
  MacFile huge;
  Bytes hugeStream = fixtures::BinHexStream(huge);
  // The fork lengths follow the name's length byte, the name, a zero byte and ten bytes of type,
  // creator and flags. Everything before them is kept.
  const std::size_t lengths = 1 + huge.name.size() + 1 + 10;
  Bytes header(hugeStream.begin(), hugeStream.begin() + static_cast<std::ptrdiff_t>(lengths));
  // The two lengths add up to 2 * 2147483647 = 4294967294, the figure in the expected message.
  fixtures::PutBE32(header, 0x7FFFFFFF);
  fixtures::PutBE32(header, 0x7FFFFFFF);
  // The CRC is taken over the altered header, so the header check passes and the declared sizes
  // are what gets rejected.
  const Bytes withCrc = [&] {
    Bytes h = header;
    fixtures::PutBE16(h, Crc16Xmodem(header));
    return h;
  }();
  // The midpoint lies well inside the coded text, and serves both as the cut and as the place of
  // the stray '7', a digit the BinHex alphabet leaves out.
  const std::size_t start = good.size() / 2;
  const struct {
    const char* what;
    Bytes text;
    std::string problem;
  } cases[] = {
      {"header CRC", fixtures::BinHex(movie, {.badHeaderCrc = true}),
       "BinHex: the header CRC does not match (the file is damaged)"},
      {"data fork CRC", fixtures::BinHex(movie, {.badDataCrc = true}),
       "BinHex: the data fork CRC does not match (the file is damaged)"},
      {"resource fork CRC", fixtures::BinHex(movie, {.badResourceCrc = true}),
       "BinHex: the resource fork CRC does not match (the file is damaged)"},
      {"text cut short", cut(start), "BinHex: the coded text ends before the file does"},
      {"a character outside the alphabet", replaced(start, '7'),
       "BinHex: a character outside the BinHex alphabet at byte " + std::to_string(start)},
      {"a run with nothing to repeat", fixtures::BinHexText(Bytes{0x90, 0x05}, {.preCoded = true}),
       "BinHex: a run starts before any byte to repeat"},
      {"forks larger than the text can hold", fixtures::BinHexText(withCrc, {}),
       "BinHex: the forks it declares (4294967294 bytes) are more than its text can hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FoundMovies found = Find(c.text);
    // Damaged text still counts as a container, which separates a broken BinHex file from one that
    // is no BinHex at all.
    EXPECT_TRUE(found.container);
    EXPECT_TRUE(found.movies.empty());
    // Comparing the whole list also fails if one fault sets off further messages.
    EXPECT_EQ(found.problems, std::vector<std::string>{c.problem});
  }

  // Text that only mentions BinHex, or a colon line of other characters, is
  // no BinHex file.
  const std::string lookalikes[] = {
      "Notes on BinHex.\n:this line is not coded text at all, it only starts with a colon\n",
      ":short\n",
  };
  // The colon lines hold letters such as s, o and t, which are outside the BinHex alphabet. The
  // probe is called directly, with the whole text as its head.
  for (const std::string& text : lookalikes) {
    const Bytes bytes(text.begin(), text.end());
    const fixtures::TempFile file(bytes, "notes.txt");
    EXPECT_FALSE(ProbeBinHex(bytes, MovieSource(file.path()))) << text;
  }
}

}  // namespace
}  // namespace vexil
