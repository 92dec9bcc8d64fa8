// Every Director 6-10 movie and cast file of the shared folders, compressed
// or not, through the viewer's own open and build, against the reference
// member lists and PNGs: each position's library, member, name and size,
// every pixel's colour, and its alpha where the list says the picture has
// some ("alfa", "plane"); a picture the list calls opaque has none. Where
// the list's alpha is "unconfirmed" the reference is RGB and only RGB
// counts. A linked member found beside its movie equals its BMP file; an
// empty member shows nothing and says nothing. realdata_d6_check.py does the
// same through the exporter.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "core/reference_pictures.h"
#include "fixtures/dib_pixels.h"
#include "fixtures/fake_host.h"
#include "fixtures/tool_checks.h"
#include "rifxmovie/rifx_facts.h"
#include "viewer/bitmap_listing.h"
#include "viewer/opening.h"
#include "viewer/stepping.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using MemberRow = fixtures::ReferenceMember;

// A shared folder and its subfolders of movies.
struct RealFolder {
  const char* name;
  std::vector<const char*> movies;
  bool withAlpha;  // some picture has alpha
  fs::path path() const { return fs::path(VEXIL_SHARED_DIR) / name; }
};

// expected/ names a file by its path under the folder, '/' as '_', without
// its extension.
std::map<std::string, fs::path> SharedFiles(const RealFolder& real) {
  std::map<std::string, fs::path> files;
  for (const char* folder : real.movies) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(real.path() / folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      // The authors' member lists (.txt) beside the movies are no movies.
      if (!it->is_regular_file() || it->path().extension() == ".txt") continue;
      std::string name = fs::relative(it->path(), real.path()).replace_extension().generic_string();
      std::replace(name.begin(), name.end(), '/', '_');
      files[name] = it->path();
    }
  }
  return files;
}

// The pixels of an uncompressed BMP file of 1 to 8 or 24 bits, as the
// source files of linked members are: 0xRRGGBB, top row first.
struct BmpPixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
};

std::optional<BmpPixels> ReadBmp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(in), {}};
  const auto u16 = [&](std::size_t at) { return std::uint32_t(b.at(at) | b.at(at + 1) << 8); };
  const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || u32(30) != 0) return std::nullopt;
  const std::uint32_t bits = u16(28), header = u32(14), data = u32(10);
  const auto height = static_cast<std::int32_t>(u32(22));
  BmpPixels out{static_cast<int>(u32(18)), std::abs(height), {}};
  const std::size_t stride = (std::size_t(out.width) * bits + 31) / 32 * 4;
  for (int y = 0; y < out.height; ++y) {
    const std::size_t row = data + stride * std::size_t(height > 0 ? out.height - 1 - y : y);
    for (int x = 0; x < out.width; ++x) {
      if (bits == 24) {
        const std::size_t at = row + 3 * std::size_t(x);
        out.rgb.push_back(std::uint32_t(b.at(at + 2)) << 16 | std::uint32_t(b.at(at + 1)) << 8 |
                          b.at(at));
        continue;
      }
      const std::size_t bit = std::size_t(x) * bits;
      const std::uint32_t v = (b.at(row + bit / 8) >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      const std::size_t entry = 14 + header + 4 * v;
      out.rgb.push_back(std::uint32_t(b.at(entry + 2)) << 16 | std::uint32_t(b.at(entry + 1)) << 8 |
                        b.at(entry));
    }
  }
  return out;
}

class RifxRealFiles : public testing::TestWithParam<RealFolder> {};

TEST_P(RifxRealFiles, EveryBitmapEqualsItsReferenceThroughTheViewer) {
  const RealFolder& real = GetParam();
  VEXIL_REQUIRE_TOOL(fs::is_directory(real.path() / "expected"), real.path() << " not found");
  const std::map<std::string, fs::path> files = SharedFiles(real);
  int compared = 0, withAlpha = 0;
  for (const auto& entry : fs::directory_iterator(real.path() / "expected")) {
    const std::string name = entry.path().filename().string();
    // Projectors are read by their own suites.
    if (name.rfind("projectors_", 0) == 0) continue;
    SCOPED_TRACE(name);
    ASSERT_TRUE(files.count(name)) << "no shared file for " << name;
    ViewerDocument doc;
    fixtures::FakeHost host;
    // Opened and stepped through as a person does: the Open command, then a
    // click for each picture.
    CMFileOpen(doc, host, OpenChoice{files.at(name).string(), ""});
    ASSERT_TRUE(doc.MovieLoaded()) << doc.Reason;
    EXPECT_EQ(doc.Format, MovieFormat::Rifx);
    EXPECT_FALSE(DescribeMovie(doc).version.empty());

    const std::vector<MemberRow> rows =
        fixtures::ReadReferenceMembers(entry.path() / "members.tsv");
    const std::vector<BitmapFacts> facts = DescribeRifxBitmaps(doc);
    ASSERT_EQ(doc.BitmapCount, static_cast<int>(rows.size()));
    ASSERT_EQ(facts.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const MemberRow& r = rows[i];
      SCOPED_TRACE("position " + std::to_string(i));
      fixtures::ExpectRowMember(facts[i], r);
      const std::string png = fixtures::ReferencePngName(i);
      ASSERT_EQ(doc.CurIndex, static_cast<int>(i));
      host.messages.clear();
      WMLButtonDown(doc, host);
      if (!fs::exists(entry.path() / png)) {
        if (facts[i].decoder == "empty") {
          // An empty member shows nothing, and nothing is wrong.
          EXPECT_TRUE(host.messages.empty());
          EXPECT_FALSE(doc.PicturePresent());
        } else if (!facts[i].linkedFile.empty()) {
          // A linked member found beside the movie is its file's picture.
          ASSERT_TRUE(host.messages.empty()) << doc.Reason;
          const std::optional<BmpPixels> bmp = ReadBmp(facts[i].linkedFile);
          ASSERT_TRUE(bmp) << facts[i].linkedFile;
          ASSERT_EQ(doc.PicWidth, bmp->width);
          ASSERT_EQ(doc.PicHeight, bmp->height);
          int wrong = 0;
          for (int y = 0; y < bmp->height; ++y)
            for (int x = 0; x < bmp->width; ++x)
              wrong += fixtures::DibColour(doc, x, y) !=
                       bmp->rgb[std::size_t(y) * std::size_t(bmp->width) + std::size_t(x)];
          EXPECT_EQ(wrong, 0);
          compared += 1;
        } else {
          // No picture: the click says it cannot show one.
          ASSERT_EQ(host.messages.size(), 1u);
          EXPECT_EQ(host.messages[0].text, "Cannot Display bitmap");
        }
        continue;
      }
      ASSERT_TRUE(host.messages.empty()) << doc.Reason;
      fixtures::ExpectShowsReference(doc, entry.path() / png, r.alpha);
      if (r.alpha == "none") {
        EXPECT_EQ(doc.PicAlpha, AlphaSource::None);
      } else if (r.alpha == "alfa" || r.alpha == "plane") {
        EXPECT_EQ(AlphaSourceName(doc.PicAlpha), r.alpha);
        withAlpha += 1;
      }
      compared += 1;
    }
  }
  EXPECT_GT(compared, 0);
  EXPECT_EQ(withAlpha > 0, real.withAlpha);
}

INSTANTIATE_TEST_SUITE_P(Shared, RifxRealFiles,
                         testing::Values(RealFolder{"realdata-d6", {"d6", "d7", "d10"}, true},
                                         RealFolder{"realdata-d8", {"d8", "d6-palettes"}, false}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });

}  // namespace
}  // namespace vexil
