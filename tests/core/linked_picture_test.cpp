// Linked bitmap members: the BMP reader that takes their files, bounded by
// the file's bytes, and the search beside the movie that finds them.
#include "rifxmovie/linked_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "bmp/read_bmp_file.h"
#include "export/export_plan.h"
#include "export/export_run.h"
#include "fixtures/bmp_builder.h"
#include "fixtures/dib_pixels.h"
#include "fixtures/recording_sink.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/temp_file.h"
#include "viewer/bitmap_listing.h"
#include "viewer/movie_reader.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;

using fixtures::BmpShape;
using fixtures::MakeBmp;

// Tests linked bitmaps from the BMP bytes up to the exported picture. The ReadBmp tests feed built
// files straight to the reader and check which forms it takes and the one shape it turns them
// into: a 40-byte header and bottom-up rows. The LinkedMovie tests write a movie whose second
// bitmap names an outside file, place BMPs around it, and build that member to see which file is
// found. A BMP has to be in place before Build is called, as the movie's folder is listed when the
// movie is opened.
TEST(ReadBmp, KeepsTheFormsTheViewerDrawsAndRefusesTheRest) {
  // Each row changes just the fields it names from BmpShape's defaults, so the first is the plain
  // 8-bit file. Some refused rows store far fewer bytes than their size claims: 30000 x 30000 is
  // 900 million pixels, with two bytes of RLE data behind it.
  const struct {
    const char* what;
    BmpShape shape;
    const char* refusal;  // nullptr: read
  } cases[] = {
      {"8-bit bottom-up", {}, nullptr},
      {"24-bit top-down", {.height = -2, .bitCount = 24, .tableEntries = 0}, nullptr},
      {"4-bit with a short table", {.bitCount = 4, .clrUsed = 3, .tableEntries = 3}, nullptr},
      {"a later header", {.infoSize = 124}, nullptr},
      {"16-bit bit fields",
       {.bitCount = 16, .compression = dib::kBiBitfields, .tableEntries = 0, .masks = 12},
       nullptr},
      {"RLE8", {.compression = dib::kBiRle8, .pixels = {3, 9, 0, 0, 0, 1}}, nullptr},
      {"OS/2 header", {.infoSize = 12, .tableEntries = 0}, "OS/2"},
      {"JPEG inside", {.compression = 4}, "does not draw"},
      {"RLE top-down",
       {.height = -2, .compression = dib::kBiRle8, .pixels = {0, 1}},
       "does not draw"},
      {"no width", {.width = 0}, "impossible size"},
      {"too wide", {.width = 40000, .pixels = {1}}, "impossible size"},
      {"RLE too short for its size",
       {.width = 30000, .height = 30000, .compression = dib::kBiRle8, .pixels = {0, 1}},
       "cannot cover"},
  };
  for (const auto& c : cases) {
    std::string reason;
    const std::optional<BmpPicture> picture = ReadBmp(MakeBmp(c.shape), reason);
    EXPECT_EQ(picture.has_value(), c.refusal == nullptr) << c.what << ": " << reason;
    if (c.refusal) {
      // The refusal is matched as a part of the reason, so the rest of the wording may change
      // freely.
      EXPECT_NE(reason.find(c.refusal), std::string::npos) << c.what << ": " << reason;
      continue;
    }
    // A missing picture was already reported above; this keeps the checks below from dereferencing
    // an empty optional.
    if (!picture) continue;
    const auto h = picture->header.bytes();
    // The row with a 124-byte header shows that later headers are cut down to the plain 40 bytes.
    EXPECT_EQ(ReadLE32(h, dib::kBiSize), 40u) << c.what;
    EXPECT_GT(static_cast<std::int32_t>(ReadLE32(h, dib::kBiHeight)), 0) << c.what;
    // The colour table's length follows from the depth alone, so the 4-bit file that stores 3
    // entries still ends with a full table. Bit fields add three 4-byte masks, hence 12.
    EXPECT_EQ(h.size(), 40u + (c.shape.compression == dib::kBiBitfields ? 12u : 0u) +
                            4u * dib::ColourEntries(c.shape.bitCount))
        << c.what;
  }
}

TEST(ReadBmp, RowsEndBottomUpWithTheirColoursWhateverTheFileOrder) {
  for (const std::int32_t storedHeight : {2, -2}) {
    ViewerDocument doc;
    std::string reason;
    std::optional<BmpPicture> picture =
        ReadBmp(MakeBmp({.height = storedHeight, .clrUsed = 2, .tableEntries = 2}), reason);
    ASSERT_TRUE(picture) << reason;
    // The pixel helpers read from a document, so the picture's two blocks are moved into one.
    doc.hDibHeader = std::move(picture->header);
    doc.hDibBits = std::move(picture->bits);
    // The first row stored is the bottom row of a bottom-up file, the top one
    // of a top-down file.
    const int firstStored = storedHeight > 0 ? 1 : 0;
    // The values mark where a pixel was stored: 2 lies in the first stored row and 17 in the
    // second. With height 2 they are found in rows 1 and 0 from the top, with height -2 in rows 0
    // and 1.
    EXPECT_EQ(fixtures::DibValue(doc, 2, firstStored), 2u) << storedHeight;
    EXPECT_EQ(fixtures::DibValue(doc, 1, 1 - firstStored), 17u) << storedHeight;
    EXPECT_EQ(fixtures::DibColourEntry(doc, 1), 0xFE1101u);
    EXPECT_EQ(fixtures::DibColourEntry(doc, 2), 0u);  // beyond the two the file has
    // The fourth byte of the first colour entry, which is reserved and must come out as zero.
    EXPECT_EQ(doc.hDibHeader.bytes()[dib::kInfoHeaderSize + 3], 0);
  }
}

TEST(ReadBmp, AFileCutAnywhereIsRefusedNotOverread) {
  // The same shape is accepted whole in the first test, so each refusal here comes from the cut.
  // Its masks after the header give the cuts one more boundary to fall on.
  const Bytes whole =
      MakeBmp({.bitCount = 16, .compression = dib::kBiBitfields, .tableEntries = 0, .masks = 12});
  for (std::size_t size = 0; size < whole.size(); ++size) {
    std::string reason;
    EXPECT_FALSE(ReadBmp(std::span(whole).first(size), reason)) << size;
    EXPECT_FALSE(reason.empty()) << size;
  }
}

// Creates missing parent folders, which ofstream does not do. The stream is a temporary, closed at
// the end of the statement, so the file is complete when the next call reads it. An existing file
// is replaced.
void Write(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A Director movie in a folder of its own whose member 2 is linked to
// "C:\ART\SUNSET.BMP"; member 1 has data of its own.
class LinkedMovie : public ::testing::Test {
 protected:
  LinkedMovie() {
    fixtures::RifxBitmap own{.member = 1, .width = 2, .height = 1, .depth = 8, .palette = -1};
    own.bitd = Bytes{1, 2};
    // The record says 3 x 2 at 8 bits, so a test using a BMP of another size can tell the file's
    // values from the record's.
    fixtures::RifxBitmap linked{.member = 2,
                                .width = 3,
                                .height = 2,
                                .depth = 8,
                                .name = "Sunset",
                                .linkedFolder = "C:\\ART",
                                .linkedFile = "SUNSET.BMP"};
    linked.bitd = Bytes{};
    Write(moviePath_,
          fixtures::BuildRifxMovie({.littleEndian = true,
                                    .libraries = {fixtures::RifxLibrary{.bitmaps = {own, linked}}}})
              .bytes);
  }

  // Opens the movie afresh, so that its folder is listed again, and builds
  // the linked member.
  std::int16_t Build() {
    doc_ = std::make_unique<ViewerDocument>();
    SetFileNames(*doc_, moviePath_.string());
    // -1 sets a movie that failed to load apart from a member that was refused, which gives 0; the
    // tests expect 0 or 1, so it fails them all.
    if (LoadMovie(*doc_, sink_) != 1) return -1;
    // Counted from 0: index 1 is member 2, the linked one.
    doc_->CurIndex = 1;
    return BuildPicture(*doc_, sink_);
  }

  fixtures::TempDir dir_;
  // Must stay below dir_: members are initialised in the order they are declared, and this path is
  // made from that folder.
  fs::path moviePath_ = dir_.path() / "Movie.DIR";
  std::unique_ptr<ViewerDocument> doc_;
  fixtures::RecordingSink sink_;
};

TEST_F(LinkedMovie, ABmpInASubfolderIsFoundWithoutRegardToCase) {
  Write(dir_.path() / "art" / "sunset.bmp",
        MakeBmp({.width = 5, .height = -4, .bitCount = 24, .tableEntries = 0}));
  ASSERT_EQ(Build(), 1) << doc_->Reason;
  EXPECT_EQ(doc_->PicWidth, 5);
  EXPECT_EQ(doc_->PicHeight, 4);
  // Top row, second pixel: stored bytes 3, 4, 5 as blue, green, red.
  EXPECT_EQ(fixtures::DibValue(*doc_, 1, 0), 0x050403u);
  const BitmapFacts facts = DescribeBitmap(*doc_, 1);
  EXPECT_EQ(facts.decoder, "linked file");
  // The file's size and depth, not the record's 3 x 2 at 8 bits.
  EXPECT_EQ(facts.width, 5);
  EXPECT_EQ(facts.height, 4);
  EXPECT_EQ(facts.depth, 24);
  // 5 pixels of 3 bytes make 15, rounded up to a multiple of 4.
  EXPECT_EQ(facts.rowBytes, 16);
  // The link is reported as the movie stores it, and the file found as it is spelled on disk.
  EXPECT_EQ(facts.linkedPath, "C:\\ART\\SUNSET.BMP");
  EXPECT_EQ(facts.linkedFile, (dir_.path() / "art" / "sunset.bmp").string());
  EXPECT_TRUE(facts.problem.empty()) << facts.problem;
}

TEST_F(LinkedMovie, TheMoviesOwnFolderComesFirstAndDeeperFoldersAreNotSearched) {
  // The widths tell the two files apart: 5 in the subfolder, 4 beside the movie.
  Write(dir_.path() / "a" / "SUNSET.BMP", MakeBmp({.width = 5}));
  Write(dir_.path() / "SunSet.Bmp", MakeBmp({.width = 4}));
  ASSERT_EQ(Build(), 1) << doc_->Reason;
  EXPECT_EQ(doc_->PicWidth, 4);

  fs::remove(dir_.path() / "SunSet.Bmp");
  fs::rename(dir_.path() / "a", dir_.path() / "deep");
  Write(dir_.path() / "one" / "deep" / "SUNSET.BMP", MakeBmp({}));
  // What remains is one/deep/SUNSET.BMP, two levels below the movie and so out of the search's
  // reach.
  fs::remove_all(dir_.path() / "deep");
  EXPECT_EQ(Build(), 0);
  EXPECT_NE(
      doc_->Reason.find("looked for SUNSET.BMP in " + dir_.path().string() + " and its subfolders"),
      std::string::npos)
      << doc_->Reason;
}

TEST_F(LinkedMovie, AnythingButABmpIsRefusedNamingTheFileFound) {
  // The name matches the link, so the file is found; it is the content that gets it refused.
  Write(dir_.path() / "SUNSET.BMP", Bytes{'P', 'I', 'C', 'T', 0, 0, 0, 0});
  EXPECT_EQ(Build(), 0);
  EXPECT_NE(doc_->Reason.find((dir_.path() / "SUNSET.BMP").string() + ", is not a BMP file"),
            std::string::npos)
      << doc_->Reason;
  EXPECT_EQ(DescribeBitmap(*doc_, 1).problem, doc_->Reason);

  // A BMP that is cut short says why beside its name.
  Bytes cut = MakeBmp({});
  cut.resize(cut.size() - 1);
  Write(dir_.path() / "SUNSET.BMP", cut);
  EXPECT_EQ(Build(), 0);
  EXPECT_NE(doc_->Reason.find("cut short"), std::string::npos) << doc_->Reason;
}

TEST_F(LinkedMovie, TheMostNegativeHeightIsAnImpossibleSizeNotAnOverflow) {
  Write(dir_.path() / "SUNSET.BMP",
        MakeBmp({.height = std::numeric_limits<std::int32_t>::min(), .pixels = {1}}));
  EXPECT_EQ(Build(), 0);
  EXPECT_NE(doc_->Reason.find("x 2147483648 pixels, an impossible size"), std::string::npos)
      << doc_->Reason;
  const BitmapFacts facts = DescribeBitmap(*doc_, 1);
  // The listing's height stops at 32767, though the reason gives the full 2147483648. Negating the
  // stored height in 32 bits would overflow.
  EXPECT_EQ(facts.height, 0x7FFF);
  EXPECT_EQ(facts.width, 3);
}

TEST_F(LinkedMovie, TheExporterWritesTheLinkedPicture) {
  Write(dir_.path() / "Art" / "SUNSET.bmp", MakeBmp({}));
  ExportOptions options;
  options.outputDir = dir_.path() / "out";
  // The empty braces pass no callbacks; the summary alone carries the count, one picture for each
  // member.
  const ExportSummary summary = RunExport(PlanExport({moviePath_.string()}, options), options, {});
  EXPECT_EQ(summary.picturesWritten, 2);
  EXPECT_TRUE(fs::exists(options.outputDir / "Movie-0001.bmp"));
}

}  // namespace
}  // namespace vexil
