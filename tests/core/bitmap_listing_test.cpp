// The facts of bitmap positions: the palette each picture gets by the
// movie's rules, its decoder, and the problems the facts already show.
#include "viewer/bitmap_listing.h"

#include <gtest/gtest.h>

#include "fixtures/large_riff_movie.h"
#include "fixtures/recording_sink.h"
#include "fixtures/resource_fork_builder.h"
#include "fixtures/temp_file.h"
#include "viewer/movie_reader.h"

namespace vexil {
namespace {

using namespace fixtures;

struct Expected {
  const char* palette;
  const char* decoder;
  const char* problem;
};

void ExpectFacts(const Bytes& movie, const char* name, const std::vector<Expected>& expected) {
  const TempFile file(movie, name);
  ViewerDocument doc;
  RecordingSink sink;
  SetFileNamesAndFirstMovie(doc, file.path());
  ASSERT_TRUE(LoadMovie(doc, sink));
  doc.PicWidth = 77;  // the document's own values stay as they were
  const std::vector<BitmapFacts> facts = DescribeBitmaps(doc);
  EXPECT_EQ(doc.PicWidth, 77);
  ASSERT_EQ(facts.size(), expected.size());
  for (std::size_t k = 0; k < facts.size(); ++k) {
    EXPECT_EQ(facts[k].position, static_cast<int>(k));
    EXPECT_EQ(facts[k].palette, expected[k].palette) << name << " position " << k;
    EXPECT_EQ(facts[k].decoder, expected[k].decoder) << name << " position " << k;
    EXPECT_EQ(facts[k].problem, expected[k].problem) << name << " position " << k;
  }
}

TEST(DescribeBitmaps, ResourceForkPalettesDecodersAndProblems) {
  const Bytes row8(8, 0x11);
  const Bytes movie = BuildResourceFork({
      {"BITD", 1, row8},                      // 8 x 1, 8 bits, ClutId 0: system
      {"BITD", 2, {0x02, 0x11, 0x22, 0x33}},  // packed (shorter), palette 0x0105 answers 5
      {"BITD", 3, row8},                      // ClutId 9: no palette answers
      {"BITD", 4, row8},                      // 4 bits at full size: not supported
      {"BITD", 5, row8},                      // a depth of 2 bits
      {"BITD", 6, Bytes(16, 0)},              // 32 bits, raw
      {"BITD", 7, row8},                      // no cast record
      {"VWCR", 1024,
       CastData({BitmapRecord(8, 1, 8, 8, 0), BitmapRecord(8, 1, 8, 8, 5),
                 BitmapRecord(8, 1, 8, 8, 9), BitmapRecord(16, 1, 8, 4, 0),
                 BitmapRecord(8, 1, 8, 2, 0), BitmapRecord(4, 1, 16, 32, 0)})},
      {"CLUT", 0x0105, ClutData({0xFF0000})},
  });
  ExpectFacts(movie, "facts.vwm",
              {{"system", "raw 8-bit", ""},
               {"CLUT 261", "packed 8-bit", ""},
               {"black (no palette answers 9)", "raw 8-bit", ""},
               {"16 colours", "none", "uncompressed 4-bit pictures are not supported"},
               {"none", "none", "a depth of 2 bits is not supported (1, 4, 8, 16 and 32 are)"},
               {"none", "raw 32-bit", ""},
               {"", "", "the cast holds no whole bitmap record for this position"}});
}

TEST(DescribeBitmaps, RiffStoredForms) {
  ExpectFacts(BuildStoredFormsMovie(), "FORMS.MMM",
              {{"mono (black, white)", "stored DIB", ""},
               {"16 colours", "stored DIB", ""},
               {"CLUT 5", "stored DIB", ""},
               {"none", "stored DIB", ""},
               {"CLUT 5", "stored DIB, RLE8", ""},
               {"16 colours", "stored DIB, RLE4", ""},
               {"grey ramp", "stored DIB", ""}});
}

}  // namespace
}  // namespace vexil
