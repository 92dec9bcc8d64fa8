// The real Director 4/5 movies of the shared folder: their members through
// the viewer's own load and build, against the reference member lists, and
// the two stage screenshots of the authoring tool's player against the
// decoded pictures. The pixels against the reference PNGs are compared by
// realdata_d4_check.py through the exporter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/byte_order.h"
#include "fixtures/dib_pixels.h"
#include "fixtures/recording_sink.h"
#include "rifxmovie/rifx_facts.h"
#include "viewer/movie_reader.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;

fs::path RealData() {
  return fs::path(VEXIL_SHARED_DIR) / "realdata-d4";
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Opens a shared movie as the viewer does, as published (one is MacBinary).
bool OpenMovie(ViewerDocument& doc, const fs::path& path, fixtures::RecordingSink& sink) {
  SetFileNamesAndFirstMovie(doc, path.string());
  EXPECT_EQ(doc.Format, MovieFormat::Rifx) << path;
  return LoadMovie(doc, sink) == 1;
}

struct MemberRow {
  int position, library, member;
  std::string name;
  int width, height, depth;
  std::string palette;
};

std::vector<MemberRow> ReadMembers(const fs::path& tsv) {
  std::ifstream in(tsv);
  std::string line;
  std::getline(in, line);  // the column names
  std::vector<MemberRow> rows;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    MemberRow r;
    std::string cell[8];
    for (auto& c : cell) std::getline(fields, c, '\t');
    r.position = std::stoi(cell[0]), r.library = std::stoi(cell[1]), r.member = std::stoi(cell[2]);
    r.name = cell[3] == "-" ? "" : cell[3];
    r.width = std::stoi(cell[4]), r.height = std::stoi(cell[5]), r.depth = std::stoi(cell[6]);
    r.palette = cell[7];
    rows.push_back(r);
  }
  return rows;
}

TEST(RifxRealMovies, EveryMemberIsFoundAndBuiltInBothByteOrders) {
  if (!fs::is_directory(RealData() / "expected")) GTEST_SKIP() << RealData() << " not found";
  int bigEndian = 0, littleEndian = 0;
  for (const auto& entry : fs::directory_iterator(RealData() / "expected")) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ViewerDocument doc;
    fixtures::RecordingSink sink;
    ASSERT_TRUE(OpenMovie(doc, RealData() / name, sink)) << doc.Reason;
    const std::vector<std::uint8_t> head = ReadAll(RealData() / name);
    const bool xfir = std::string(head.begin(), head.begin() + 4) == "XFIR";
    (xfir ? littleEndian : bigEndian) += 1;

    const std::vector<MemberRow> rows = ReadMembers(entry.path() / "members.tsv");
    const std::vector<BitmapFacts> facts = DescribeRifxBitmaps(doc);
    ASSERT_EQ(doc.BitmapCount, static_cast<int>(rows.size()));
    ASSERT_EQ(facts.size(), rows.size());
    for (const MemberRow& r : rows) {
      const BitmapFacts& f = facts[static_cast<std::size_t>(r.position)];
      EXPECT_EQ(f.castLibrary, r.library);
      EXPECT_EQ(f.id, r.member);
      EXPECT_EQ(f.memberName, r.name);
      EXPECT_EQ(f.width, r.width);
      EXPECT_EQ(f.height, r.height);
      EXPECT_EQ(f.depth, r.depth);
      EXPECT_EQ(f.palette, r.palette);
      char png[16];
      std::snprintf(png, sizeof png, "%04d.png", r.position);
      doc.CurIndex = static_cast<std::int16_t>(r.position);
      const std::int16_t built = BuildPicture(doc, sink);
      if (fs::exists(entry.path() / png)) {
        EXPECT_EQ(built, 1) << doc.Reason;
        EXPECT_EQ(doc.PicWidth, r.width);
        EXPECT_EQ(doc.PicHeight, r.height);
      } else {
        // No reference: a linked member, which must say where its file is.
        EXPECT_EQ(built, 0);
        EXPECT_FALSE(f.linkedPath.empty());
        EXPECT_NE(doc.Reason.find(f.linkedPath), std::string::npos) << doc.Reason;
      }
    }
  }
  EXPECT_GT(bigEndian, 0);
  EXPECT_GT(littleEndian, 0);
}

// An 8-bit bottom-up BMP as the player's screenshots are: RGB per pixel,
// top row first.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

Screenshot ReadScreenshot(const fs::path& path) {
  const std::vector<std::uint8_t> b = ReadAll(path);
  Screenshot s;
  if (b.size() < 54 || ReadLE16(b, 28) != 8) return s;
  const std::uint32_t bits = ReadLE32(b, 10);
  s.width = static_cast<int>(ReadLE32(b, 18));
  s.height = static_cast<int>(ReadLE32(b, 22));
  const std::size_t stride = (static_cast<std::size_t>(s.width) + 3) / 4 * 4;
  if (bits + stride * static_cast<std::size_t>(s.height) > b.size()) return {};
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const std::uint8_t v = b[bits + static_cast<std::size_t>(s.height - 1 - y) * stride +
                               static_cast<std::size_t>(x)];
      const std::size_t q = 54 + 4u * v;
      s.rgb.push_back((std::uint32_t{b[q + 2]} << 16) | (std::uint32_t{b[q + 1]} << 8) | b[q]);
    }
  return s;
}

// The copy-ink sprite shows its member unaltered, so the decoded picture
// must appear somewhere in the stage pixel for pixel. Its place is found by
// search (the score is not read): every place where the picture would fit
// is tried.
TEST(RifxRealMovies, TheCopyInkSpriteOnTheStageEqualsTheDecodedPicture) {
  if (!fs::is_directory(RealData())) GTEST_SKIP() << RealData() << " not found";
  struct Case {
    const char* movie;
    const char* screenshot;
    int position;  // of the member the copy-ink sprite shows
  };
  for (const Case c :
       {Case{"INK1B-2.DIR", "INK1B-2.BMP", 1}, Case{"INK8B-2.DIR", "INK8B-2.BMP", 0}}) {
    SCOPED_TRACE(c.movie);
    ViewerDocument doc;
    fixtures::RecordingSink sink;
    ASSERT_TRUE(OpenMovie(doc, RealData() / c.movie, sink)) << doc.Reason;
    doc.CurIndex = static_cast<std::int16_t>(c.position);
    ASSERT_EQ(BuildPicture(doc, sink), 1) << doc.Reason;
    const Screenshot stage = ReadScreenshot(RealData() / c.screenshot);
    ASSERT_GT(stage.width, doc.PicWidth);

    std::vector<std::uint32_t> picture;
    for (int y = 0; y < doc.PicHeight; ++y)
      for (int x = 0; x < doc.PicWidth; ++x) picture.push_back(fixtures::DibColour(doc, x, y));
    // A picture of one colour would match anywhere.
    ASSERT_NE(std::count(picture.begin(), picture.end(), picture[0]),
              static_cast<long>(picture.size()));

    int matches = 0;
    for (int top = 0; top + doc.PicHeight <= stage.height; ++top)
      for (int left = 0; left + doc.PicWidth <= stage.width; ++left) {
        bool same = true;
        for (int y = 0; same && y < doc.PicHeight; ++y)
          for (int x = 0; same && x < doc.PicWidth; ++x)
            same = stage.at(left + x, top + y) ==
                   picture[static_cast<std::size_t>(y * doc.PicWidth + x)];
        matches += same;
      }
    EXPECT_GE(matches, 1);
  }
}

}  // namespace
}  // namespace vexil
