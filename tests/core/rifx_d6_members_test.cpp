// Director 6-10 bitmap members made by the fixture builder: the longer
// record at every depth, alpha from ALFA chunks and A planes by the
// member's flag, JPEG media members, palettes named by library and member or
// by built-in code, versions, and cast files alone and beside a movie.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

#include "export/export_plan.h"
#include "export/open_planned.h"
#include "export/picture_writer.h"
#include "fixtures/afterburner_builder.h"
#include "fixtures/dib_pixels.h"
#include "fixtures/jpeg_encoder.h"
#include "fixtures/recording_sink.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/six_on_movie.h"
#include "fixtures/temp_file.h"
#include "rifxmovie/rifx_facts.h"
#include "rifxmovie/rifx_originals.h"
#include "viewer/bitmap_listing.h"
#include "viewer/movie_reader.h"

namespace vexil {
namespace {

using fixtures::Bytes;
using fixtures::RifxBitmap;
using fixtures::RifxLibrary;
using fixtures::RifxMovieContents;
using fixtures::RifxPalette;

// The version test below reads both 1858 and 1920 as "Director 10", so 1860 falls inside that
// span.
constexpr std::uint16_t kDirector10 = 1860;

// Writes the bytes to a temporary file and loads it from there in the constructor. A test must
// check loaded before it trusts doc; when loaded is 0, doc.Reason says why. The members are
// destroyed in reverse order, so doc is gone before the file it was loaded from.
struct Movie {
  explicit Movie(const Bytes& bytes, const std::string& name = "MOVIE.DIR") : file(bytes, name) {
    SetFileNames(doc, file.path());
    loaded = LoadMovie(doc, sink);
  }
  // Keeps just the movie's own bytes. Any external cast files the builder returns are dropped
  // here, so the tests with casts write their files themselves.
  explicit Movie(const RifxMovieContents& contents)
      : Movie(fixtures::BuildRifxMovie(contents).bytes) {}
  // The position goes to BuildPicture through doc.CurIndex. It counts from 0 in the list of
  // bitmaps and is not the member number. The result is 1 when the picture was built and 0 when it
  // was not, with the cause in doc.Reason.
  std::int16_t Build(int position) {
    doc.CurIndex = static_cast<std::int16_t>(position);
    return BuildPicture(doc, sink);
  }
  // Takes the position directly and leaves CurIndex alone, so facts can be asked for before, after
  // or without a build.
  BitmapFacts Facts(int position) { return DescribeBitmap(doc, position); }
  fixtures::TempFile file;
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  std::int16_t loaded = 0;
};

// Puts the bitmaps into a single library, so a bitmap's index in the argument is also its position
// in the loaded list. Little-endian files are the default.
RifxMovieContents SixOn(std::vector<RifxBitmap> bitmaps, bool littleEndian = true) {
  return {.littleEndian = littleEndian,
          .version = kDirector10,
          .libraries = {RifxLibrary{.bitmaps = std::move(bitmaps)}}};
}

std::uint32_t Pattern(int x, int y) {
  // Adding 1 keeps column 0 and row 0 from multiplying to zero. The unsigned products wrap, which
  // is well defined, and the shift by 13 keeps the 19 best mixed bits: enough for 16-bit pixels
  // but not for 32-bit ones. Callers mask the value to their depth.
  return ((static_cast<std::uint32_t>(x) + 1) * 2654435761u ^
          (static_cast<std::uint32_t>(y) + 1) * 2246822519u) >>
         13;
}
// A 32-bit pixel whose A byte differs from pixel to pixel.
std::uint32_t Argb(int x, int y) {
  // Steps of 37 across and 11 down give A the values 5 at (0,0), 42 at (1,0) and 90 at (2,1). The
  // lower 24 bits are the colour and are masked, so they cannot run into A.
  return (static_cast<std::uint32_t>(x * 37 + y * 11 + 5) & 0xFF) << 24 |
         (static_cast<std::uint32_t>(x * 0x3F17u + y * 0x10521u) & 0xFFFFFF);
}
// The alpha expected when the plane is the source: the same A byte that Argb stored, such as 90 at
// (2,1).
std::uint8_t PlaneAlpha(int x, int y) {
  return static_cast<std::uint8_t>(Argb(x, y) >> 24);
}
std::uint8_t AlfaValue(int x, int y) {
  // Runs down from 255 where the plane's A starts at 5, so a test can tell which source was used.
  // The cast wraps below zero: (15,7) gives 255 - 285 - 21 = -51, stored as 205. At (3,1) it is
  // 195.
  return static_cast<std::uint8_t>(255 - x * 19 - y * 3);
}
std::uint32_t Widen5(std::uint32_t v) {
  // Repeats the top three bits below the five, so that the full range is reached: 31 becomes 248 +
  // 7 = 255 and 16 becomes 128 + 4 = 132. A shift alone would leave white at 248.
  return (v << 3) | (v >> 2);
}

// A bit of updateFlags. Other bits there do not ask for alpha: the first test sets 0x20 and still
// expects none.
constexpr std::uint8_t kUseAlpha = 0x10;

// The 28-byte record at every depth, with the update flags and alpha
// threshold set, so that those bytes cannot be read as depth or size.
TEST(RifxSixOnRecords, EveryDepthRawAndPackedInBothByteOrders) {
  // Eleven pixels do not fill whole bytes below 8 bits: 11 bits at depth 1, 22 at depth 2 and 44
  // at depth 4, so the end of each such row is a part-byte.
  constexpr int kWidth = 11, kHeight = 4;
  for (const int depth : {1, 2, 4, 8, 16, 32})
    for (const bool packed : {false, true})
      for (const bool littleEndian : {false, true}) {
        SCOPED_TRACE(std::to_string(depth) + (packed ? " packed" : " raw") +
                     (littleEndian ? " XFIR" : " RIFX"));
        // Pattern has 19 bits and would leave the top byte of a 32-bit pixel zero, so that depth
        // takes its pixels from Argb.
        auto pixel = depth == 32 ? Argb : Pattern;
        RifxBitmap b{.member = 2,
                     .width = kWidth,
                     .height = kHeight,
                     .depth = static_cast<std::int16_t>(depth),
                     .palette = -2,
                     .alphaThreshold = 0x80,
                     .updateFlags = 0x20};
        b.bitd = packed ? fixtures::RifxPackedRows(kWidth, kHeight, depth, pixel)
                        : fixtures::RifxRawRows(kWidth, kHeight, depth, pixel);
        Movie movie(SixOn({b}, littleEndian));
        ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
        ASSERT_EQ(movie.Build(0), 1) << movie.doc.Reason;
        EXPECT_EQ(movie.doc.PicDepth, depth);
        // The 32-bit rows do hold varying A bytes, but the flags lack 0x10, so they must not
        // become alpha.
        EXPECT_EQ(movie.doc.PicAlpha, AlphaSource::None);
        const BitmapFacts f = movie.Facts(0);
        EXPECT_EQ(f.pixels, packed ? "bitd-packed" : "bitd-raw");
        EXPECT_EQ(f.alpha, "none");
        // The record names palette -2 at every depth, yet the reference is reported just for 2, 4
        // and 8 bits. The other depths give an empty one.
        EXPECT_EQ(f.paletteRef, depth == 1 || depth > 8 ? "" : "grayscale");
        for (int y = 0; y < kHeight; ++y)
          for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t stored = pixel(x, y);
            // Keeps the low bits that the depth can store, such as 15 at depth 4. Shifting 1u by
            // 32 would be undefined, hence the limit of 31; the two cases below replace the value
            // for 16 and 32 bits.
            std::uint32_t want = stored & ((1u << std::min(depth, 31)) - 1);
            // A 16-bit pixel holds five bits each of red, green and blue, and its top bit is
            // ignored. The built picture holds eight bits of each, so 0x7FFF is expected as
            // 0xFFFFFF.
            if (depth == 16)
              want = Widen5(stored >> 10 & 31) << 16 | Widen5(stored >> 5 & 31) << 8 |
                     Widen5(stored & 31);
            // The A byte is no part of the colour read back from the DIB.
            if (depth == 32) want = stored & 0xFFFFFF;
            ASSERT_EQ(fixtures::DibValue(movie.doc, x, y), want) << x << "," << y;
          }
      }
}

// Some 1-bit records end before their update flags.
TEST(RifxSixOnRecords, AOneBitRecordWithoutItsFlagsIsOpaque) {
  // A length of 22 stops the record just before the flags, so the reader must take them as clear
  // and not read past the end.
  RifxBitmap b{.member = 1, .width = 9, .height = 2, .depth = 1, .recordLength = 22};
  b.bitd = fixtures::RifxRawRows(9, 2, 1, Pattern);
  Movie movie(SixOn({b}));
  ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
  ASSERT_EQ(movie.Build(0), 1) << movie.doc.Reason;
  EXPECT_EQ(movie.doc.PicAlpha, AlphaSource::None);
  EXPECT_EQ(fixtures::DibValue(movie.doc, 3, 1), Pattern(3, 1) & 1);
}

// A 1-bit record of 23 bytes ends with its flags, which count.
TEST(RifxSixOnRecords, TheFlagsOfATwentyThreeByteOneBitRecordCount) {
  // The two runs differ in one byte. At 22 the flag is set in the fixture but falls outside the
  // record, so the ALFA chunk, though present, is not used; at 23 the same flag is inside and the
  // chunk becomes the alpha.
  for (const std::size_t length : {22u, 23u}) {
    SCOPED_TRACE(length);
    RifxBitmap b{.member = 1,
                 .width = 9,
                 .height = 2,
                 .depth = 1,
                 .updateFlags = kUseAlpha,
                 .recordLength = length};
    b.bitd = fixtures::RifxRawRows(9, 2, 1, Pattern);
    // The last argument asks for unpacked rows, to match the raw picture rows.
    b.alfa = fixtures::RifxAlphaRows(9, 2, AlfaValue, false);
    Movie movie(SixOn({b}));
    ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
    ASSERT_EQ(movie.Build(0), 1) << movie.doc.Reason;
    EXPECT_EQ(movie.Facts(0).alpha, length == 23 ? "alfa" : "none");
    EXPECT_EQ(movie.doc.PicAlpha, length == 23 ? AlphaSource::Alfa : AlphaSource::None);
  }
}

// The row-bytes word: 14 bits of length (real 32-bit pictures pass 4,095
// bytes a row), whatever bit 14 holds; a row must hold its last part-byte.
TEST(RifxSixOnRecords, RowBytesAreFourteenBitsAndHoldEveryPixel) {
  struct Case {
    const char* name;
    std::int16_t width, depth;
    std::uint16_t rowBytes;  // as stored, colour flag aside
    const char* reason;      // empty: builds
  };
  // The short rows are those that rounding down would accept: 3 pixels of 4 bits are 12 bits, 9
  // pixels of 1 bit are 9 and 5 pixels of 2 bits are 10, each needing 2 bytes, not 1. The first
  // case needs 1040 * 4 = 4160 bytes, past what 12 bits can hold.
  const Case cases[] = {
      {"wider than 4095 bytes", 1040, 32, 4160, ""},
      {"bit 14 set", 5, 16, 0x4000 | 10, ""},
      {"a part-byte short at 4 bits", 3, 4, 1, "row length 1 is shorter than 3 pixels of 4 bits"},
      {"its part-byte at 4 bits", 3, 4, 2, ""},
      {"a part-byte short at 1 bit", 9, 1, 1, "row length 1 is shorter than 9 pixels of 1 bits"},
      {"a part-byte short at 2 bits", 5, 2, 1, "row length 1 is shorter than 5 pixels of 2 bits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pixel = c.depth == 32 ? Argb : Pattern;
    // The chunk is laid out with the length that the reader should find, so 0x4000 | 10 makes rows
    // of 10 bytes.
    const auto length = static_cast<std::uint16_t>(c.rowBytes & 0x3FFF);
    RifxBitmap b{.member = 1,
                 .width = c.width,
                 .height = 2,
                 .depth = c.depth,
                 .palette = -2,
                 .rowBytes = c.rowBytes};
    // Raw rows of the stored length, the picture's pixels first.
    const Bytes rows = fixtures::RifxRawRows(c.width, 2, c.depth, pixel);
    // Bytes in one of the two rows as the fixture lays them out, which may differ from the length
    // under test.
    const std::size_t natural = rows.size() / 2;
    Bytes stored;
    // Lays each row out again at the stored length: a shorter one cuts the row's end off, a longer
    // one is filled with zeros. For 3 pixels of 4 bits at length 1, the first two pixels remain.
    for (std::size_t y = 0; y < 2; ++y)
      for (std::size_t k = 0; k < length; ++k)
        stored.push_back(k < natural ? rows[y * natural + k] : std::uint8_t{0});
    b.bitd = stored;
    Movie movie(SixOn({b}));
    ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
    // The file itself still loads, as asserted above; a row too short is found when the picture is
    // built. The whole text is compared here, not a part of it.
    if (*c.reason) {
      EXPECT_EQ(movie.Build(0), 0);
      EXPECT_EQ(movie.doc.Reason, c.reason);
      continue;
    }
    ASSERT_EQ(movie.Build(0), 1) << movie.doc.Reason;
    EXPECT_EQ(movie.Facts(0).pixels, "bitd-raw");
    // The second row is the one to look at, since its start depends on the row length while the
    // first row starts at 0 whatever the length. Its last pixel shows that the part-byte was read.
    for (const int x : {0, c.width - 1}) {
      std::uint32_t want = pixel(x, 1) & ((1u << std::min<int>(c.depth, 31)) - 1);
      if (c.depth == 16)
        want = Widen5(want >> 10 & 31) << 16 | Widen5(want >> 5 & 31) << 8 | Widen5(want & 31);
      if (c.depth == 32) want &= 0xFFFFFF;
      EXPECT_EQ(fixtures::DibValue(movie.doc, x, 1), want) << x;
    }
  }
}

// Alpha: the ALFA chunk when it holds bytes, else the A plane of 32-bit
// rows, and only with the use-alpha flag.
TEST(RifxSixOnAlpha, TheFlagChoosesAndTheAlfaChunkGoesBeforeThePlane) {
  constexpr int kWidth = 7, kHeight = 3;  // an odd width: ALFA rows are padded
  struct Case {
    const char* what;
    std::uint8_t flags;
    bool packed;               // the rows; the ALFA chunk is packed the same way
    std::optional<bool> alfa;  // absent: no chunk; false: an empty one
    AlphaSource source;
  };
  // The pairs with the flag clear show that neither source is used without it. With the flag set,
  // a chunk with bytes wins over the plane, and an empty chunk counts as no chunk.
  const Case cases[] = {
      {"flag clear, ALFA present", 0x00, true, true, AlphaSource::None},
      {"flag clear, plane only", 0x00, false, std::nullopt, AlphaSource::None},
      {"flag set, packed ALFA", kUseAlpha, true, true, AlphaSource::Alfa},
      {"flag set, raw ALFA", kUseAlpha, false, true, AlphaSource::Alfa},
      {"flag set, empty ALFA, packed plane", kUseAlpha, true, false, AlphaSource::Plane},
      {"flag set, raw plane", kUseAlpha, false, std::nullopt, AlphaSource::Plane},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RifxBitmap b{
        .member = 1, .width = kWidth, .height = kHeight, .depth = 32, .updateFlags = c.flags};
    b.bitd = c.packed ? fixtures::RifxPackedRows(kWidth, kHeight, 32, Argb)
                      : fixtures::RifxRawRows(kWidth, kHeight, 32, Argb);
    // The condition asks whether there is a chunk at all, and *c.alfa whether it holds bytes.
    // Without a chunk, b.alfa stays unset, which is not the same as an empty chunk.
    if (c.alfa)
      b.alfa = *c.alfa ? fixtures::RifxAlphaRows(kWidth, kHeight, AlfaValue, c.packed) : Bytes{};
    Movie movie(SixOn({b}));
    ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
    // Asked before the build on purpose: the facts must name the source without a picture having
    // been made, and agree with what the build then chooses.
    EXPECT_EQ(movie.Facts(0).alpha, AlphaSourceName(c.source));
    ASSERT_EQ(movie.Build(0), 1) << movie.doc.Reason;
    EXPECT_EQ(movie.doc.PicAlpha, c.source);
    const std::span<const std::uint8_t> alpha = movie.doc.PictureAlpha();
    // No alpha source means an empty span, not one full of 255. The loop below relies on that and
    // does nothing when the span is empty.
    ASSERT_EQ(alpha.empty(), c.source == AlphaSource::None);
    for (int y = 0; y < kHeight && !alpha.empty(); ++y)
      for (int x = 0; x < kWidth; ++x)
        ASSERT_EQ(alpha[std::size_t(y * kWidth + x)],
                  c.source == AlphaSource::Alfa ? AlfaValue(x, y) : PlaneAlpha(x, y))
            << x << "," << y;
  }
}

TEST(RifxSixOnAlpha, AnAlfaChunkCutShortFailsThePictureWithAReason) {
  RifxBitmap b{.member = 1, .width = 6, .height = 4, .depth = 32, .updateFlags = kUseAlpha};
  b.bitd = fixtures::RifxPackedRows(6, 4, 32, Argb);
  Bytes alfa = fixtures::RifxAlphaRows(6, 4, AlfaValue, true);
  // Taking bytes off the end of the packed data leaves the chunk unable to give all 24 values. The
  // picture rows are complete, so the failure can come from the alpha alone.
  alfa.resize(alfa.size() - 3);
  b.alfa = alfa;
  Movie movie(SixOn({b}));
  ASSERT_EQ(movie.loaded, 1);
  EXPECT_EQ(movie.Build(0), 0);
  EXPECT_NE(movie.doc.Reason.find("ALFA"), std::string::npos) << movie.doc.Reason;
  // The picture must not be left behind without its alpha, since it would pass for an opaque one.
  EXPECT_FALSE(movie.doc.PicturePresent());
}

// A picture with alpha is RGBA in PNG output, straight; BMP stays the DIB.
TEST(RifxSixOnAlpha, PngOutputCarriesTheAlpha) {
  RifxBitmap b{.member = 1, .width = 5, .height = 3, .depth = 32, .updateFlags = kUseAlpha};
  b.bitd = fixtures::RifxPackedRows(5, 3, 32, Argb);
  b.alfa = fixtures::RifxAlphaRows(5, 3, AlfaValue, true);
  Movie movie(SixOn({b}));
  ASSERT_EQ(movie.loaded, 1);
  ASSERT_EQ(movie.Build(0), 1) << movie.doc.Reason;
  fixtures::TempDir dir;
  ExportOptions options;
  options.format = PictureFormat::Png;
  ASSERT_TRUE(WritePicture(movie.doc, dir.path() / "a.png", options).written);
  // libpng's simplified reader requires a zeroed structure with its version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir.path() / "a.png").c_str()));
  // Must be read before the next line sets the format. Until then it tells what the file holds;
  // after that, what is asked for, and libpng would add opaque alpha to a file that has none.
  EXPECT_NE(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
  image.format = PNG_FORMAT_RGBA;
  // The size is worked out from image.format, so it has to come after the format is set: 5 * 3
  // pixels of 4 bytes are 60.
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const std::uint8_t* p = &rgba[std::size_t(4 * (y * 5 + x))];
      const std::uint32_t rgb = Argb(x, y) & 0xFFFFFF;
      // The colours must come back exactly as stored. Premultiplied ones would be darker wherever
      // alpha is below 255.
      EXPECT_EQ((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2], rgb);
      // The rows carry A bytes of their own, so this also shows that the ALFA chunk was the source
      // in the file.
      EXPECT_EQ(p[3], AlfaValue(x, y));
    }
  options.format = PictureFormat::Bmp;
  ASSERT_TRUE(WritePicture(movie.doc, dir.path() / "a.bmp", options).written);
  std::ifstream bmp(dir.path() / "a.bmp", std::ios::binary);
  const Bytes file{std::istreambuf_iterator<char>(bmp), {}};
  // Bytes 28 and 29 hold the bits per pixel: 14 bytes of file header, then offset 14 in the info
  // header.
  ASSERT_GE(file.size(), 30u);
  EXPECT_EQ(file[28], 24);  // the DIB as built: no alpha
}

// Smooth, so that a JPEG at full quality keeps it within a few steps.
std::uint32_t Smooth(int x, int y) {
  // Each channel stays within its byte up to x = 26 (248) and y = 27 (252). Beyond that it would
  // spill into its neighbour, so larger pictures need another function.
  return static_cast<std::uint32_t>(40 + x * 8) << 16 |
         static_cast<std::uint32_t>(90 + y * 6) << 8 | 160;
}

// The largest difference in any one of the three channels, not their sum: 0x0A0000 against
// 0x080005 gives 5.
int Distance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8)
    most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  return most;
}

TEST(RifxSixOnMedia, AJpegWithoutRowsIsThePictureWithItsAlfa) {
  constexpr int kWidth = 16, kHeight = 8;
  // There is no bitd here, so the media chunk is the one source of pixels. The size matches the
  // JPEG's, which the build insists on.
  RifxBitmap b{.member = 1,
               .width = kWidth,
               .height = kHeight,
               .depth = 32,
               .name = "photo",
               .updateFlags = kUseAlpha};
  b.media = fixtures::EncodeJpeg(kWidth, kHeight, Smooth);
  // Stops here if the encoder gave nothing, so that this does not look like a failure of the
  // reader.
  ASSERT_FALSE(b.media->empty());
  b.alfa = fixtures::RifxAlphaRows(kWidth, kHeight, AlfaValue, true);
  Movie movie(SixOn({b}));
  ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
  const BitmapFacts f = movie.Facts(0);
  EXPECT_EQ(f.pixels, "jpeg");
  EXPECT_EQ(f.alpha, "alfa");
  EXPECT_EQ(f.problem, "");
  ASSERT_EQ(movie.Build(0), 1) << movie.doc.Reason;
  EXPECT_EQ(movie.doc.PicWidth, kWidth);
  EXPECT_EQ(movie.doc.PicHeight, kHeight);
  EXPECT_EQ(movie.doc.PicAlpha, AlphaSource::Alfa);
  int worst = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      worst = std::max(worst, Distance(fixtures::DibColour(movie.doc, x, y), Smooth(x, y)));
  // JPEG is lossy, so the colours are compared within 4 steps a channel and not exactly.
  EXPECT_LE(worst, 4);
  ASSERT_FALSE(movie.doc.PictureAlpha().empty());
  // Pixel (3,1) of a 16-wide picture. The alpha does not pass through the JPEG, so it is compared
  // exactly: 195.
  EXPECT_EQ(movie.doc.PictureAlpha()[kWidth + 3], AlfaValue(3, 1));
}

TEST(RifxSixOnMedia, MediaThatCannotBeThePictureIsNamedInTheReason) {
  // These bytes are no complete picture, but enough for the reason to name the kind of file.
  const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
  struct Case {
    const char* what;
    int width, height;
    Bytes media;
    const char* reason;
  };
  // The second case has a sound JPEG of 16 x 8 in a member of 8 x 8, and the third has the right
  // size but half the data. Each reason is searched for as a part of the message.
  const Case cases[] = {
      {"a PNG without rows", 4, 4, png, "no JPEG (png)"},
      {"a JPEG of another size", 8, 8, fixtures::EncodeJpeg(16, 8, Smooth), "the JPEG is 16 x 8"},
      {"a JPEG cut short", 16, 8,
       [] {
         Bytes j = fixtures::EncodeJpeg(16, 8, Smooth);
         j.resize(j.size() / 2);
         return j;
       }(),
       "JPEG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RifxBitmap b{.member = 1,
                 .width = static_cast<std::int16_t>(c.width),
                 .height = static_cast<std::int16_t>(c.height),
                 .depth = 32};
    b.media = c.media;
    Movie movie(SixOn({b}));
    ASSERT_EQ(movie.loaded, 1);
    EXPECT_EQ(movie.Build(0), 0);
    EXPECT_NE(movie.doc.Reason.find(c.reason), std::string::npos) << movie.doc.Reason;
  }
}

// An 8 x 8 JPEG whose frame header says it is width x height.
Bytes JpegClaiming(std::uint16_t width, std::uint16_t height) {
  // Starts from a real JPEG, so that all but the claimed size is as an encoder writes it. The data
  // stays that of 64 pixels.
  Bytes jpeg = fixtures::EncodeJpeg(8, 8, Smooth);
  // The baseline frame header: FF C0, length, precision, height, width.
  for (std::size_t k = 0; k + 9 < jpeg.size(); ++k)
    if (jpeg[k] == 0xFF && jpeg[k + 1] == 0xC0) {
      // Both sizes are stored high byte first, so 30000 goes in as 0x75, 0x30. The loop's bound
      // keeps k + 8 inside the data.
      jpeg[k + 5] = std::uint8_t(height >> 8), jpeg[k + 6] = std::uint8_t(height);
      jpeg[k + 7] = std::uint8_t(width >> 8), jpeg[k + 8] = std::uint8_t(width);
      return jpeg;
    }
  // The fatal gtest macros return without a value and cannot be used in a function that returns
  // one, so the failure is recorded and the unpatched JPEG handed back.
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

// A JPEG whose frame claims far more pixels than its bytes can hold is not
// decoded: nothing that large is obtained for it.
TEST(RifxSixOnMedia, AJpegClaimingAHugeFrameIsRefusedBeforeDecoding) {
  // The member has the same size as the frame claims, or the build could fail over the sizes
  // differing and not over the claim. At 3 bytes each, 120 million pixels would take 360 MB.
  RifxBitmap b{.member = 1, .width = 4000, .height = 30000, .depth = 32};
  b.media = JpegClaiming(4000, 30000);
  Movie movie(SixOn({b}));
  ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
  EXPECT_EQ(movie.Build(0), 0);
  EXPECT_NE(movie.doc.Reason.find("more than its"), std::string::npos) << movie.doc.Reason;
}

// Deflated, a JPEG padded with zeros after its end inflates to a thousand
// times its stored bytes: its frame is weighed against those, not against
// what they inflate to.
TEST(RifxSixOnMedia, ACompressedJpegIsWeighedAgainstItsStoredBytes) {
  Bytes jpeg = JpegClaiming(2000, 2000);  // 12 MB of pixels
  // Adds 4,194,304 zeros, more than one byte for each of the 4,000,000 claimed pixels. Measured
  // against the inflated length, the claim would look modest; deflated, the zeros take up very
  // little.
  jpeg.resize(jpeg.size() + (4 << 20), 0);
  RifxBitmap b{.member = 1, .width = 2000, .height = 2000, .depth = 32};
  b.media = jpeg;
  fixtures::AfterburnerPlan plan = fixtures::PlanAfterburner(
      fixtures::BuildRifxMovie(SixOn({b})).bytes, {.outside = {"BITD", "CLUT", "ediM"}});
  Movie movie(fixtures::WriteAfterburner(plan), "MOVIE.DCR");
  ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
  EXPECT_EQ(movie.Build(0), 0);
  // Searched for in two parts, because the byte count between them depends on how well the chunk
  // deflates.
  EXPECT_NE(movie.doc.Reason.find("the JPEG claims 2000 x 2000 pixels, more than its"),
            std::string::npos)
      << movie.doc.Reason;
  EXPECT_NE(movie.doc.Reason.find(" stored bytes can hold"), std::string::npos) << movie.doc.Reason;
}

// Every cut of a movie of alpha and media members loads or says why, and
// every picture it still lists builds or says why.
TEST(RifxSixOnMedia, EveryPrefixLoadsOrFailsWithAReason) {
  const Bytes whole = fixtures::BuildSixOnMovie();
  // Starts with an empty file. A step of 7 shares no factor with 2, 4 or 8, so the cuts fall at
  // every alignment while taking a seventh of the time.
  for (std::size_t size = 0; size < whole.size(); size += 7) {
    SCOPED_TRACE(size);
    Movie movie(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
    if (!movie.loaded) {
      EXPECT_FALSE(movie.doc.Reason.empty());
      continue;
    }
    // A cut file may still load when what is lost is a member's data, so the pictures are tried
    // too. Either result is accepted, but a failure must have a reason.
    for (int i = 0; i < movie.doc.BitmapCount; ++i)
      if (!movie.Build(i)) {
        EXPECT_FALSE(movie.doc.Reason.empty()) << i;
      }
  }
}

TEST(RifxSixOnMedia, TheRowsArePictureAndTheImportedFileIsKeptAsItIs) {
  const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3, 4};
  const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 9, 9};
  RifxBitmap withPng{.member = 1, .width = 4, .height = 2, .depth = 8};
  // Eight bytes of value 3, one for each pixel of 4 x 2. With braces it would be the two bytes 8
  // and 3.
  withPng.bitd = Bytes(8, 3);
  withPng.media = png;
  // The three members share the same rows and differ in their media chunk alone, so any difference
  // in the results comes from that.
  RifxBitmap withGif = withPng;
  withGif.member = 2;
  withGif.media = gif;
  RifxBitmap plain = withPng;
  plain.member = 3;
  plain.media.reset();
  Movie movie(SixOn({withPng, withGif, plain}));
  ASSERT_EQ(movie.loaded, 1);
  // In the order of the list: the kind of file expected and its bytes. A null pointer stands for a
  // member with nothing to keep.
  const std::pair<const char*, const Bytes*> kept[] = {{"png", &png}, {"gif", &gif}, {"", nullptr}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(movie.Facts(i).pixels, "bitd-raw");
    EXPECT_EQ(movie.Facts(i).original, kept[i].first);
    ASSERT_EQ(movie.Build(i), 1) << movie.doc.Reason;
    EXPECT_EQ(fixtures::DibValue(movie.doc, 1, 1), 3u);
    std::string reason;
    const std::optional<KeptFile> file = KeptFileOf(movie.doc, i, reason);
    // Having no kept file is not an error: the third member gives no value and still leaves the
    // reason empty.
    EXPECT_EQ(reason, "");
    ASSERT_EQ(file.has_value(), kept[i].second != nullptr);
    if (file) {
      EXPECT_EQ(file->bytes, *kept[i].second);
    }
  }
}

// Palette fields: a member of the named library, -1 and 0 the member's own,
// the built-in codes, and codes nobody has identified named in the reason.
TEST(RifxSixOnPalettes, ByLibraryAndMemberOrByBuiltInCode) {
  // Both palettes are member 9 of their library, so the colours alone show which library was
  // searched.
  const std::vector<std::uint32_t> first = {0x111111, 0x222222};
  const std::vector<std::uint32_t> second = {0xAAAAAA, 0xBBBBBB};
  // The first pixel has index 1 and the second index 0, within the two colours that each palette
  // defines.
  const auto eight = [](std::uint16_t member, std::int16_t library, std::int16_t palette) {
    RifxBitmap b{.member = member,
                 .width = 2,
                 .height = 1,
                 .depth = 8,
                 .palette = palette,
                 .paletteLibrary = library};
    b.bitd = Bytes{1, 0};
    return b;
  };
  // Positions run through the first library's seven bitmaps and then the second's, so position 7
  // is the second library's member 1. Position 6 names member 8 of library 2, which does not
  // exist.
  RifxMovieContents contents{
      .version = kDirector10,
      .libraries = {RifxLibrary{.bitmaps = {eight(1, -1, 9), eight(2, 2, 9), eight(3, 0, 9),
                                            eight(4, -1, -101), eight(5, -1, -7),
                                            eight(6, -1, -140), eight(7, 2, 8)},
                                .palettes = {RifxPalette{9, first}}},
                    RifxLibrary{.name = "Second",
                                .bitmaps = {eight(1, -1, 9)},
                                .palettes = {RifxPalette{9, second}}}}};
  Movie movie(contents);
  ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
  struct Case {
    int position;
    const char* ref;
    std::uint32_t entry1;  // 0: the build fails
    const char* reason;
  };
  // Positions 0 and 7 hold the same fields, library -1 and member 9, but sit in different
  // libraries and so get different colours. Position 1 reaches from the first library into the
  // second.
  const Case cases[] = {
      {0, "1:9", 0x222222, ""},
      {1, "2:9", 0xBBBBBB, ""},
      {2, "1:9", 0x222222, ""},
      {3, "systemWin", 0, ""},
      {4, "unknown -7", 0, "palette -7"},
      {5, "unknown -140", 0, "palette -140"},
      {6, "2:8", 0, "palette member 8 of cast library 2"},
      {7, "2:9", 0xBBBBBB, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    // The reference is named even where the build then fails, so a listing can show "2:8" for a
    // palette that is not there.
    EXPECT_EQ(movie.Facts(c.position).paletteRef, c.ref);
    const std::int16_t built = movie.Build(c.position);
    if (*c.reason) {
      EXPECT_EQ(built, 0);
      EXPECT_NE(movie.doc.Reason.find(c.reason), std::string::npos) << movie.doc.Reason;
      continue;
    }
    ASSERT_EQ(built, 1) << movie.doc.Reason;
    // The case at position 3 has no entry to compare: it must build with the built-in palette, but
    // its colours are not checked here.
    if (c.entry1) {
      EXPECT_EQ(fixtures::DibColourEntry(movie.doc, 1), c.entry1);
    }
  }
}

TEST(RifxSixOnVersions, TheConfigVersionNamesTheTool) {
  // Neighbouring numbers mark where the name changes: 1920 to 1921, 1921 to 1922 and 1923 to 1924.
  // Anything from 1924 up in this table keeps the note about the layout used.
  const std::pair<std::uint16_t, const char*> cases[] = {
      {1217, "Director 5"},
      {1223, "Director 6"},
      {1406, "Director 7"},
      {1600, "Director 8"},
      {1800, "Director 8.5"},
      {1850, "Director 8.5"},
      {1858, "Director 10"},
      {1920, "Director 10"},
      {1921, "Director 11"},
      {1922, "Director 11.5"},
      {1923, "Director 11.5"},
      {1924, "Director 12 (read with the layout of 11.5)"},
      {2000, "Director 12 (read with the layout of 11.5)"}};
  for (const auto& [version, name] : cases) {
    SCOPED_TRACE(version);
    RifxBitmap b{.member = 1, .width = 2, .height = 1, .depth = 8};
    b.bitd = Bytes{0, 1};
    Movie movie(RifxMovieContents{
        .directorFive = true, .version = version, .libraries = {RifxLibrary{.bitmaps = {b}}}});
    ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
    EXPECT_EQ(DescribeMovie(movie.doc).version, name);
    EXPECT_FALSE(DescribeMovie(movie.doc).compressed);
    // A version past 1923 is not refused; its pictures build like the others.
    EXPECT_EQ(movie.Build(0), 1) << movie.doc.Reason;
  }
}

// As Director 11.5 writes them: a 100-byte config whose first version word
// reads 0x163C (bound and protected files) while byte 36 keeps the version,
// and, compressed, zlib named "Adobe ziplib" under the GUID of before.
TEST(RifxSixOnVersions, ElevenFiveFilesPlainAndCompressed) {
  RifxBitmap alpha{.member = 1, .width = 3, .height = 2, .depth = 32, .updateFlags = kUseAlpha};
  alpha.bitd = fixtures::RifxPackedRows(3, 2, 32, Argb);
  RifxBitmap eight{.member = 2, .width = 2, .height = 1, .depth = 8, .palette = -2};
  eight.bitd = Bytes{0, 1};
  // 0x163C is 5692, so the version asserted below can only be right if it was taken from the later
  // field, which holds 1923.
  const Bytes plain =
      fixtures::BuildRifxMovie({.littleEndian = true,
                                .version = 1923,
                                .configLength = 100,
                                .configWordAtTwo = 0x163C,
                                .libraries = {RifxLibrary{.bitmaps = {alpha, eight}}}})
          .bytes;
  fixtures::AfterburnerPlan plan = fixtures::PlanAfterburner(plain);
  // Has to be set before WriteAfterburner is called, as that writes the file from the plan.
  plan.zlibName = "Adobe ziplib compression, version 1.0";
  for (const bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    Movie movie(compressed ? fixtures::WriteAfterburner(plan) : plain,
                compressed ? "MOVIE.DCR" : "MOVIE.DIR");
    ASSERT_EQ(movie.loaded, 1) << movie.doc.Reason;
    EXPECT_EQ(DescribeMovie(movie.doc).version, "Director 11.5");
    EXPECT_EQ(DescribeMovie(movie.doc).compressed, compressed);
    ASSERT_EQ(movie.doc.BitmapCount, 2);
    ASSERT_EQ(movie.Build(0), 1) << movie.doc.Reason;
    EXPECT_EQ(movie.doc.PicAlpha, AlphaSource::Plane);
    EXPECT_EQ(fixtures::DibValue(movie.doc, 2, 1), Argb(2, 1) & 0xFFFFFF);
    // Index 5 is pixel (2,1) in rows of 3. The member has the flag but no ALFA chunk, so the
    // plane's value, 90, is expected.
    EXPECT_EQ(movie.doc.PictureAlpha()[5], PlaneAlpha(2, 1));
    ASSERT_EQ(movie.Build(1), 1) << movie.doc.Reason;
    // Index 1 of the built-in grayscale palette is next to white, not next to black.
    EXPECT_EQ(fixtures::DibColour(movie.doc, 1, 0), 0xFEFEFEu);
  }
}

// Binary mode keeps the bytes from being changed as text on Windows. The stream is a temporary,
// closed at the end of the statement, so the file is complete when the caller goes on to load it.
void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A cast file of either codec opens alone as library 1, and beside its movie
// under any of the names a cast file has.
TEST(RifxSixOnCasts, ACastFileOpensAloneAndAsAMoviesLibrary) {
  // The stored name may be a Windows path, a bare name or a Mac path with colons, and the file on
  // disk differs from it in case, extension or both. Each pair has to match, for both codecs.
  for (const char* codec : {"MV93", "MC95"})
    for (const char* stored : {"C:\\Game\\Art.cst", "Art", "Mac HD:Art.cst"})
      for (const char* onDisk : {"art.CST", "ART.cxt", "Art.cct"}) {
        SCOPED_TRACE(std::string(codec) + " " + stored + " as " + onDisk);
        RifxBitmap b{
            .member = 3, .width = 2, .height = 1, .depth = 8, .palette = -2, .name = "tile"};
        b.bitd = Bytes{0, 1};
        // The first library is empty and belongs to the movie. The second has a path, so the
        // builder returns it as a cast file of its own, which the next assertion confirms.
        const fixtures::BuiltRifx built = fixtures::BuildRifxMovie(
            {.version = kDirector10,
             .castCodec = codec,
             .libraries = {RifxLibrary{},
                           RifxLibrary{.name = "Art", .path = stored, .bitmaps = {b}}}});
        ASSERT_EQ(built.castFiles.size(), 1u);
        fixtures::TempDir dir;
        WriteFile(dir.path() / "movie.dir", built.bytes);
        WriteFile(dir.path() / onDisk, built.castFiles[0].second);

        ViewerDocument doc;
        fixtures::RecordingSink sink;
        SetFileNamesAndFirstMovie(doc, (dir.path() / "movie.dir").string());
        ASSERT_EQ(LoadMovie(doc, sink), 1) << doc.Reason;
        ASSERT_EQ(doc.BitmapCount, 1);
        // The same cast is library 2 when its movie refers to it and library 1 when opened alone,
        // below.
        EXPECT_EQ(DescribeBitmap(doc, 0).castLibrary, 2);
        doc.CurIndex = 0;
        EXPECT_EQ(BuildPicture(doc, sink), 1) << doc.Reason;

        // A fresh document, so nothing from the movie's load can help the cast to open.
        ViewerDocument alone;
        SetFileNamesAndFirstMovie(alone, (dir.path() / onDisk).string());
        // Checked before LoadMovie runs: the format has to be known from the file by the time its
        // names are set.
        EXPECT_EQ(alone.Format, MovieFormat::Rifx);
        ASSERT_EQ(LoadMovie(alone, sink), 1) << alone.Reason;
        ASSERT_EQ(alone.BitmapCount, 1);
        const BitmapFacts f = DescribeBitmap(alone, 0);
        EXPECT_EQ(f.castLibrary, 1);
        EXPECT_EQ(f.id, 3);
        EXPECT_EQ(f.memberName, "tile");
        alone.CurIndex = 0;
        EXPECT_EQ(BuildPicture(alone, sink), 1) << alone.Reason;
      }
}

// The exporter reads a movie into memory before loading it; its external
// cast is still looked for beside the movie's file.
TEST(RifxSixOnCasts, AMovieReadAheadStillFindsItsCastBesideIt) {
  RifxBitmap b{.member = 3, .width = 2, .height = 1, .depth = 8, .palette = -2, .name = "tile"};
  b.bitd = Bytes{0, 1};
  const fixtures::BuiltRifx built = fixtures::BuildRifxMovie(
      {.version = kDirector10,
       .libraries = {RifxLibrary{},
                     RifxLibrary{.name = "Art", .path = "Art.cst", .bitmaps = {b}}}});
  ASSERT_EQ(built.castFiles.size(), 1u);
  fixtures::TempDir dir;
  WriteFile(dir.path() / "movie.dir", built.bytes);
  // Upper case on disk against "Art.cst" in the movie, so the search must not depend on case here
  // either.
  WriteFile(dir.path() / "ART.CST", built.castFiles[0].second);

  // Just the movie is named to the planner; the cast beside it must be found by the load and not
  // through the plan.
  const ExportPlan plan = PlanExport({(dir.path() / "movie.dir").string()}, ExportOptions{});
  ASSERT_EQ(plan.movies.size(), 1u);
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "read ahead" : "read from the file");
    ViewerDocument doc;
    fixtures::RecordingSink sink;
    std::string reason;
    ASSERT_TRUE(OpenPlannedMovie(plan.movies[0], {}, doc, sink, reason, held)) << reason;
    // Confirms that the document really was opened in the way asked for. Otherwise both passes
    // could test the same path unnoticed.
    EXPECT_EQ(doc.Source.heldWholeFile, held);
    ASSERT_EQ(doc.BitmapCount, 1);
    EXPECT_EQ(DescribeBitmap(doc, 0).castLibrary, 2);
    doc.CurIndex = 0;
    EXPECT_EQ(BuildPicture(doc, sink), 1) << doc.Reason;
  }
}

// The compressed form of a movie of alpha and media members gives the same
// pictures, alpha and kept files as its plain form, in both byte orders.
TEST(RifxSixOnCompressed, PicturesAlphaAndKeptFilesAsInThePlainForm) {
  const Bytes plain = fixtures::BuildSixOnMovie();
  fixtures::AfterburnerOptions options;
  // Includes ALFA and ediM, so alpha and media chunks are covered as well as rows and palettes.
  options.outside = {"BITD", "CLUT", "ALFA", "ediM"};
  Movie expected(plain);
  Movie compressed(fixtures::WriteAfterburner(fixtures::PlanAfterburner(plain, options)),
                   "MOVIE.DCR");
  ASSERT_EQ(expected.loaded, 1) << expected.doc.Reason;
  ASSERT_EQ(compressed.loaded, 1) << compressed.doc.Reason;
  EXPECT_TRUE(DescribeMovie(compressed.doc).compressed);
  EXPECT_EQ(DescribeMovie(compressed.doc).version, "Director 10");
  // Asserted before the loop, which uses one index for both documents.
  ASSERT_EQ(compressed.doc.BitmapCount, expected.doc.BitmapCount);
  for (int i = 0; i < expected.doc.BitmapCount; ++i) {
    SCOPED_TRACE(i);
    const BitmapFacts a = expected.Facts(i), b = compressed.Facts(i);
    EXPECT_EQ(std::tie(a.alpha, a.pixels, a.original, a.paletteRef),
              std::tie(b.alpha, b.pixels, b.original, b.paletteRef));
    ASSERT_EQ(expected.Build(i), 1) << expected.doc.Reason;
    ASSERT_EQ(compressed.Build(i), 1) << compressed.doc.Reason;
    EXPECT_EQ(compressed.doc.PicAlpha, expected.doc.PicAlpha);
    // Copies the bytes out so that gtest can compare them whole and print them when they differ.
    const auto bits = [](const ViewerDocument& d) {
      return Bytes(d.hDibBits.bytes().begin(), d.hDibBits.bytes().end());
    };
    const auto alpha = [](const ViewerDocument& d) {
      return Bytes(d.PictureAlpha().begin(), d.PictureAlpha().end());
    };
    EXPECT_EQ(bits(compressed.doc), bits(expected.doc));
    EXPECT_EQ(alpha(compressed.doc), alpha(expected.doc));
    std::string r1, r2;
    const auto k1 = KeptFileOf(expected.doc, i, r1), k2 = KeptFileOf(compressed.doc, i, r2);
    ASSERT_EQ(k1.has_value(), k2.has_value());
    // The assertion above makes both present or both absent, so testing one is enough before
    // reading either.
    if (k1) {
      EXPECT_EQ(k1->bytes, k2->bytes);
    }
  }
}

// An external cast kept compressed (.cct) is found and read like a plain one.
TEST(RifxSixOnCompressed, ACompressedCastBesideItsMovie) {
  RifxBitmap b{.member = 2, .width = 3, .height = 2, .depth = 32, .updateFlags = kUseAlpha};
  b.bitd = fixtures::RifxPackedRows(3, 2, 32, Argb);
  const fixtures::BuiltRifx built = fixtures::BuildRifxMovie(
      {.version = kDirector10,
       .libraries = {RifxLibrary{},
                     RifxLibrary{.name = "Web", .path = "Web.cst", .bitmaps = {b}}}});
  ASSERT_EQ(built.castFiles.size(), 1u);
  // The cast alone is compressed; the movie beside it stays plain, so the two files are read by
  // different routes in one load.
  fixtures::AfterburnerPlan plan = fixtures::PlanAfterburner(built.castFiles[0].second);
  plan.cast = true;
  fixtures::TempDir dir;
  WriteFile(dir.path() / "movie.dir", built.bytes);
  // The movie names "Web.cst", so the file is found despite both another case and another
  // extension.
  WriteFile(dir.path() / "WEB.CCT", fixtures::WriteAfterburner(plan));
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  SetFileNamesAndFirstMovie(doc, (dir.path() / "movie.dir").string());
  ASSERT_EQ(LoadMovie(doc, sink), 1) << doc.Reason;
  ASSERT_EQ(doc.BitmapCount, 1);
  // Finding the cast under its other extension must not lead to a message to the user.
  EXPECT_TRUE(sink.messages.empty());
  doc.CurIndex = 0;
  ASSERT_EQ(BuildPicture(doc, sink), 1) << doc.Reason;
  // The alpha comes from the A bytes of the compressed cast's rows, as the member has the flag but
  // no ALFA chunk.
  EXPECT_EQ(doc.PicAlpha, AlphaSource::Plane);
  EXPECT_EQ(fixtures::DibValue(doc, 2, 1), Argb(2, 1) & 0xFFFFFF);
}

}  // namespace
}  // namespace vexil
