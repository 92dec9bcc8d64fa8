// Every Director 6-10 movie and cast file of the shared folder, compressed or
// not, through the viewer's own open and build, against the reference
// member lists and PNGs: each position's library, member, name and size,
// every pixel's colour, and its alpha where the list says the picture has
// some ("alfa", "plane"); a picture the list calls opaque has none. Where
// the list's alpha is "unconfirmed" the reference is RGB and only RGB
// counts. realdata_d6_check.py does the same through the exporter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/reference_pictures.h"
#include "fixtures/fake_host.h"
#include "rifxmovie/rifx_facts.h"
#include "viewer/bitmap_listing.h"
#include "viewer/opening.h"
#include "viewer/stepping.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using fixtures::ReadPng;
using fixtures::WrongPixels;

fs::path RealData() {
  return fs::path(VEXIL_SHARED_DIR) / "realdata-d6";
}

// expected/ names a file by its path under the folder, '/' as '_', without
// its extension.
std::map<std::string, fs::path> SharedFiles() {
  std::map<std::string, fs::path> files;
  for (const char* folder : {"d6", "d7", "d10"}) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(RealData() / folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      std::string name = fs::relative(it->path(), RealData()).replace_extension().generic_string();
      std::replace(name.begin(), name.end(), '/', '_');
      files[name] = it->path();
    }
  }
  return files;
}

TEST(RifxD6RealFiles, EveryBitmapEqualsItsReferenceThroughTheViewer) {
  if (!fs::is_directory(RealData() / "expected")) GTEST_SKIP() << RealData() << " not found";
  const std::map<std::string, fs::path> files = SharedFiles();
  int compared = 0, withAlpha = 0;
  for (const auto& entry : fs::directory_iterator(RealData() / "expected")) {
    const std::string name = entry.path().filename().string();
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

    const std::vector<fixtures::ReferenceMember> rows =
        fixtures::ReadReferenceMembers(entry.path() / "members.tsv");
    const std::vector<BitmapFacts> facts = DescribeRifxBitmaps(doc);
    ASSERT_EQ(doc.BitmapCount, static_cast<int>(rows.size()));
    ASSERT_EQ(facts.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const fixtures::ReferenceMember& r = rows[i];
      SCOPED_TRACE("position " + std::to_string(i));
      EXPECT_EQ(facts[i].castLibrary, r.library);
      EXPECT_EQ(facts[i].id, r.member);
      EXPECT_EQ(facts[i].memberName, r.name);
      char png[32];
      std::snprintf(png, sizeof png, "%04zu.png", i);
      ASSERT_EQ(doc.CurIndex, static_cast<int>(i));
      host.messages.clear();
      WMLButtonDown(doc, host);
      if (!fs::exists(entry.path() / png)) {
        // No picture: the click says it cannot show one.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "Cannot Display bitmap");
        continue;
      }
      ASSERT_TRUE(host.messages.empty()) << doc.Reason;
      ASSERT_TRUE(doc.PicturePresent()) << doc.Reason;
      const auto expected = ReadPng(entry.path() / png);
      ASSERT_TRUE(expected) << png << " cannot be read";
      ASSERT_EQ(doc.PicWidth, expected->width);
      ASSERT_EQ(doc.PicHeight, expected->height);
      EXPECT_EQ(WrongPixels(doc, *expected, r.alpha), 0);
      if (r.alpha == "none") {
        EXPECT_TRUE(doc.PictureAlpha().empty());
        EXPECT_EQ(doc.PicAlpha, AlphaSource::None);
      } else if (r.alpha == "alfa" || r.alpha == "plane") {
        EXPECT_EQ(AlphaSourceName(doc.PicAlpha), r.alpha);
        withAlpha += 1;
      }
      compared += 1;
    }
  }
  EXPECT_GT(compared, 0);
  EXPECT_GT(withAlpha, 0);
}

}  // namespace
}  // namespace vexil
