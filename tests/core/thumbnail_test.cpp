// Thumbnails: the fitted size of every shape, the filters' pixels (repeated
// when growing, area-averaged and alpha-weighted when shrinking), and the
// first picture of movies and casts made here, including files that have
// none.
#include "export/thumbnail.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "export/picture_fit.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

using fixtures::Bytes;
using fixtures::RifxBitmap;
using fixtures::RifxLibrary;

constexpr std::uint16_t kDirector10 = 1858;

struct FitCase {
  std::uint32_t width, height, edge, fittedWidth, fittedHeight;
};

TEST(PictureFit, TheLongerSideTakesTheEdgeAndTheOtherFollows) {
  const FitCase cases[] = {
      {4, 2, 128, 128, 64},                               // grows
      {2, 4, 128, 64, 128},                               // tall
      {500, 300, 256, 256, 154},                          // shrinks, 153.6 rounds up
      {300, 500, 256, 154, 256}, {1000, 1, 100, 100, 1},  // a line keeps one row
      {1, 1, 1024, 1024, 1024},  {7, 7, 7, 7, 7},         // already fits exactly
      {0, 5, 128, 0, 0},                                  // nothing to fit
  };
  for (const FitCase& c : cases) {
    std::uint32_t w = 99, h = 99;
    FittedSize(c.width, c.height, c.edge, w, h);
    EXPECT_EQ(w, c.fittedWidth) << c.width << "x" << c.height << " in " << c.edge;
    EXPECT_EQ(h, c.fittedHeight) << c.width << "x" << c.height << " in " << c.edge;
  }
}

std::vector<std::uint8_t> Pixels(std::initializer_list<std::uint32_t> rgba) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t p : rgba)
    bytes.insert(bytes.end(), {std::uint8_t(p >> 24), std::uint8_t(p >> 16), std::uint8_t(p >> 8),
                               std::uint8_t(p)});
  return bytes;
}

TEST(PictureFit, GrowingRepeatsPixelsSoThatEdgesStaySharp) {
  const std::vector<std::uint8_t> source = Pixels({0xFF0000FF, 0x00FF00FF});
  const RgbaPicture fitted = FitPicture(source, 2, 1, 6);
  ASSERT_EQ(fitted.width, 6u);
  ASSERT_EQ(fitted.height, 3u);
  for (std::uint32_t y = 0; y < 3; ++y)
    for (std::uint32_t x = 0; x < 6; ++x)
      EXPECT_EQ(fitted.pixels[(y * 6 + x) * 4 + (x < 3 ? 0 : 1)], 255) << x << "," << y;
}

TEST(PictureFit, ShrinkingAveragesTheAreaEachPixelCovers) {
  // Black and white columns halve to grey; thirds to two pixels that each
  // take half of the middle column.
  const RgbaPicture halves =
      FitPicture(Pixels({0x000000FF, 0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF}), 4, 1, 2);
  ASSERT_EQ(halves.pixels, Pixels({0x808080FF, 0x808080FF}));
  const RgbaPicture thirds = FitPicture(
      Pixels({0x000000FF, 0xFFFFFFFF, 0x000000FF, 0x000000FF, 0xFFFFFFFF, 0x000000FF}), 3, 2, 2);
  ASSERT_EQ(thirds.width, 2u);
  ASSERT_EQ(thirds.height, 1u);
  EXPECT_EQ(thirds.pixels, Pixels({0x555555FF, 0x555555FF}));
}

TEST(PictureFit, ClearPixelsLendNoColourWhenShrinking) {
  const RgbaPicture fitted = FitPicture(Pixels({0xFF000000 | 0xFF, 0x00FF0000}), 2, 1, 1);
  // Opaque red beside clear green: half-clear red, not a muddy brown.
  EXPECT_EQ(fitted.pixels, Pixels({0xFF000080}));
  const RgbaPicture clear = FitPicture(Pixels({0x00FF0000, 0x00FF0000}), 2, 1, 1);
  EXPECT_EQ(clear.pixels, Pixels({0x00000000}));
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The size and colour type a PNG file's header gives.
void PngHeader(const std::vector<std::uint8_t>& png, std::uint32_t& width, std::uint32_t& height,
               int& colourType) {
  ASSERT_GE(png.size(), 33u);
  ASSERT_EQ(png_sig_cmp(png.data(), 0, 8), 0);
  auto be32 = [&](std::size_t at) {
    return std::uint32_t{png[at]} << 24 | std::uint32_t{png[at + 1]} << 16 |
           std::uint32_t{png[at + 2]} << 8 | png[at + 3];
  };
  width = be32(16);
  height = be32(20);
  colourType = png[25];
}

RifxBitmap Tile(std::uint16_t member, std::optional<Bytes> bitd) {
  RifxBitmap b{.member = member, .width = 4, .height = 2, .depth = 8, .palette = -2};
  b.bitd = std::move(bitd);
  return b;
}

TEST(Thumbnail, TheFirstPictureThatBuildsIsFittedToTheEdge) {
  // Member 1 has no stored picture: member 2 is the thumbnail.
  const fixtures::BuiltRifx built = fixtures::BuildRifxMovie(
      {.version = kDirector10,
       .libraries = {RifxLibrary{.bitmaps = {Tile(1, std::nullopt), Tile(2, Bytes(8, 3))}}}});
  fixtures::TempDir dir;
  WriteFile(dir.path() / "movie.dir", built.bytes);
  const Thumbnail thumbnail = MakeThumbnail((dir.path() / "movie.dir").string(), 256);
  ASSERT_EQ(thumbnail.outcome, ThumbnailOutcome::Made) << thumbnail.reason;
  EXPECT_EQ(thumbnail.position, 1);
  std::uint32_t width = 0, height = 0;
  int colourType = -1;
  PngHeader(thumbnail.png, width, height, colourType);
  EXPECT_EQ(width, 256u);
  EXPECT_EQ(height, 128u);
  EXPECT_EQ(colourType, PNG_COLOR_TYPE_RGB);
}

TEST(Thumbnail, ACastFileAloneHasOne) {
  for (const char* codec : {"MV93", "MC95"}) {
    SCOPED_TRACE(codec);
    const fixtures::BuiltRifx built = fixtures::BuildRifxMovie(
        {.version = kDirector10,
         .castCodec = codec,
         .libraries = {
             RifxLibrary{},
             RifxLibrary{.name = "Art", .path = "Art.cst", .bitmaps = {Tile(1, Bytes(8, 9))}}}});
    ASSERT_EQ(built.castFiles.size(), 1u);
    fixtures::TempDir dir;
    // Under a name that says nothing: the bytes say it is a cast.
    WriteFile(dir.path() / "renamed", built.castFiles[0].second);
    const Thumbnail thumbnail = MakeThumbnail((dir.path() / "renamed").string(), 64);
    ASSERT_EQ(thumbnail.outcome, ThumbnailOutcome::Made) << thumbnail.reason;
    EXPECT_EQ(thumbnail.width, 64u);
    EXPECT_EQ(thumbnail.height, 32u);
  }
}

TEST(Thumbnail, FilesWithoutAPictureHaveNone) {
  fixtures::TempDir dir;
  // Bitmap members whose pictures the file does not hold, and no bitmaps.
  WriteFile(
      dir.path() / "empty.dir",
      fixtures::BuildRifxMovie(
          {.version = kDirector10, .libraries = {RifxLibrary{.bitmaps = {Tile(1, std::nullopt)}}}})
          .bytes);
  WriteFile(dir.path() / "none.dir", fixtures::BuildRifxMovie({.version = kDirector10}).bytes);
  for (const char* name : {"empty.dir", "none.dir"}) {
    const Thumbnail thumbnail = MakeThumbnail((dir.path() / name).string(), 128);
    EXPECT_EQ(thumbnail.outcome, ThumbnailOutcome::NoPicture) << name << ": " << thumbnail.reason;
    EXPECT_TRUE(thumbnail.png.empty()) << name;
    EXPECT_FALSE(thumbnail.reason.empty()) << name;
  }
  WriteFile(dir.path() / "text.dir", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'v', 'i', 'e'});
  EXPECT_EQ(MakeThumbnail((dir.path() / "text.dir").string(), 128).outcome,
            ThumbnailOutcome::NotLoaded);
  EXPECT_EQ(MakeThumbnail((dir.path() / "missing.dir").string(), 128).outcome,
            ThumbnailOutcome::NotLoaded);
}

}  // namespace
}  // namespace vexil
