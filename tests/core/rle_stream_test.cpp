// The RLE walk every stored-DIB reader shares: runs, literal runs with their
// padding, end of line, delta, end of picture, and streams that reach past
// the picture or end in the middle of a run.
#include "bmp/rle_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexil {
namespace {

// The picture the stream paints, top row first, '.' where it sets nothing.
std::vector<std::string> Paint(std::vector<std::uint8_t> stream, bool rle4, int width, int height) {
  std::vector<std::string> rows(static_cast<std::size_t>(height),
                                std::string(static_cast<std::size_t>(width), '.'));
  WalkRleStream(stream, rle4, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                [&](std::uint64_t x, std::uint64_t y, std::uint8_t index) {
                  rows.at(static_cast<std::size_t>(height) - 1 - y).at(x) =
                      static_cast<char>(index < 10 ? '0' + index : 'a' + index - 10);
                });
  return rows;
}

struct Case {
  const char* what;
  std::vector<std::uint8_t> stream;
  bool rle4;
  std::vector<std::string> painted;  // 4 x 3
};

TEST(RleStream, PaintsOnlyWhatTheStreamSetsInsideThePicture) {
  const std::vector<Case> cases = {
      {"RLE8 run, end of line, padded literal, run wider than the picture, delta out, end",
       {2, 1, 0, 0, 0, 3, 2, 3, 4, 0, 0, 0, 255, 3, 0, 2, 200, 200, 0, 1},
       false,
       {"3333", "234.", "11.."}},
      {"RLE8 delta within the picture, then a run",
       {0, 2, 1, 1, 2, 7, 0, 1},
       false,
       {"....", ".77.", "...."}},
      {"RLE8 end of picture stops the walk", {1, 5, 0, 1, 1, 6}, false, {"....", "....", "5..."}},
      {"RLE4 run alternates its nibbles; a literal is cut off by the end of the stream",
       {3, 0x12, 0, 0, 0, 4, 0x34},
       true,
       {"....", "34..", "121."}},
      {"RLE4 literal of three takes two bytes and pads to four",
       {0, 3, 0xAB, 0xC0, 1, 0x0F},
       true,
       {"....", "....", "abc0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Paint(c.stream, c.rle4, 4, 3), c.painted) << c.what;
}

}  // namespace
}  // namespace vexil
