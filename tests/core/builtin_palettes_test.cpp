#include "rifxmovie/builtin_palettes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "fixtures/dib_pixels.h"
#include "fixtures/recording_sink.h"
#include "fixtures/tool_checks.h"
#include "viewer/bitmap_listing.h"
#include "viewer/movie_reader.h"

namespace vexil {
namespace {

// The compiled tables against the shared table they were generated from:
// every entry and every name of each confirmed table, and no table of those
// nobody confirmed, so that a table regenerated from a changed file or
// edited by hand shows here.
TEST(BuiltinPalettes, EqualTheSharedTableEntryForEntry) {
  const auto tsv = std::filesystem::path(VEXIL_SHARED_DIR) / "realdata-d4" / "builtin-palettes.tsv";
  if (!std::filesystem::exists(tsv)) GTEST_SKIP() << tsv << " not found";
  std::ifstream in(tsv);
  std::string line;
  std::map<std::pair<int, int>, std::size_t> entries;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("stored\t", 0) == 0) continue;
    std::istringstream fields(line);
    std::string stored, name, depth, index, rgb, verified;
    std::getline(fields, stored, '\t'), std::getline(fields, name, '\t');
    std::getline(fields, depth, '\t'), std::getline(fields, index, '\t');
    std::getline(fields, rgb, '\t'), std::getline(fields, verified, '\t');
    const rifx::BuiltinPalette* p =
        rifx::FindBuiltinPalette(static_cast<std::int16_t>(std::stoi(stored)), std::stoi(depth));
    if (verified != "yes") {
      EXPECT_TRUE(p == nullptr || p->depth != std::stoi(depth)) << "unconfirmed: " << line;
      continue;
    }
    ASSERT_NE(p, nullptr) << line;
    ASSERT_EQ(p->depth, std::stoi(depth)) << line;
    EXPECT_EQ(p->name, name);
    const auto k = static_cast<std::size_t>(std::stoi(index));
    ASSERT_LT(k, p->colours.size());
    EXPECT_EQ(p->colours[k], std::stoul(rgb, nullptr, 16)) << line;
    ++entries[{p->stored, p->depth}];
  }
  ASSERT_EQ(entries.size(), rifx::BuiltinPalettes().size());
  for (const rifx::BuiltinPalette& p : rifx::BuiltinPalettes())
    EXPECT_EQ((entries[{p.stored, p.depth}]), p.colours.size()) << p.name;
}

TEST(BuiltinPalettes, ADepthWithoutItsOwnTableUsesTheEightBitOne) {
  // metallic has no 16-colour table; a 4-bit picture takes the 8-bit one's start.
  const rifx::BuiltinPalette* metallic = rifx::FindBuiltinPalette(std::int16_t{-6}, 4);
  ASSERT_NE(metallic, nullptr);
  EXPECT_EQ(metallic->depth, 8);
  EXPECT_EQ(rifx::FindBuiltinPalette(std::int16_t{-8}, 8), nullptr);
  EXPECT_EQ(rifx::FindBuiltinPalette("GRAY", 8), rifx::FindBuiltinPalette(std::int16_t{-2}, 8));
  // VGA is known at 4 bits only: an 8-bit picture with it has no table.
  EXPECT_EQ(rifx::FindBuiltinPalette(std::int16_t{-7}, 4)->name, "VGA");
  EXPECT_EQ(rifx::FindBuiltinPalette(std::int16_t{-7}, 8), nullptr);
  EXPECT_EQ(rifx::BuiltinPaletteName(std::int16_t{-7}), "VGA");
  EXPECT_EQ(rifx::BuiltinPaletteName(std::int16_t{-140}), "");
}

// Members 1-20 of the shared palette movie are pictures of every index of
// their depth, each drawn with one built-in palette; members 21-40 are the
// authoring tool's own conversion of each to 32 bits. Every compiled table
// the pictures use must give, for each pixel's index, the twin's colour, and
// every entry of each table is met.
TEST(BuiltinPalettes, EqualTheAuthoringToolsOwnConversions) {
  const auto movie = std::filesystem::path(VEXIL_SHARED_DIR) / "realdata-d8" / "d6-palettes" /
                     "predefined_palettes.dir";
  VEXIL_REQUIRE_TOOL(std::filesystem::exists(movie), movie << " not found");
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  SetFileNamesAndFirstMovie(doc, movie.string());
  ASSERT_EQ(LoadMovie(doc, sink), 1) << doc.Reason;
  ASSERT_GE(doc.BitmapCount, 40);
  const auto build = [&](int position) {
    doc.CurIndex = static_cast<std::int16_t>(position);
    return BuildPicture(doc, sink);
  };
  std::set<std::pair<int, int>> held;  // (stored value, depth)
  for (int position = 0; position < 20; ++position) {
    const BitmapFacts facts = DescribeBitmap(doc, position);
    SCOPED_TRACE(facts.memberName);
    const rifx::BuiltinPalette* table = rifx::FindBuiltinPalette(facts.clutId, facts.depth);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->depth, facts.depth);
    ASSERT_EQ(build(position), 1) << doc.Reason;
    std::vector<std::uint32_t> indices;
    for (int y = 0; y < doc.PicHeight; ++y)
      for (int x = 0; x < doc.PicWidth; ++x) indices.push_back(fixtures::DibValue(doc, x, y));
    ASSERT_EQ(build(position + 20), 1) << doc.Reason;
    ASSERT_EQ(fixtures::DibBitCount(doc), 24u);
    std::set<std::uint32_t> met;
    for (int y = 0, k = 0; y < doc.PicHeight; ++y)
      for (int x = 0; x < doc.PicWidth; ++x, ++k) {
        const std::uint32_t index = indices[static_cast<std::size_t>(k)];
        ASSERT_LT(index, table->colours.size());
        EXPECT_EQ(table->colours[index], fixtures::DibColour(doc, x, y))
            << table->name << " entry " << index;
        met.insert(index);
      }
    EXPECT_EQ(met.size(), table->colours.size()) << table->name;
    held.insert({table->stored, table->depth});
  }
  // Every compiled table has its picture in the movie.
  for (const rifx::BuiltinPalette& p : rifx::BuiltinPalettes())
    EXPECT_TRUE(held.count({p.stored, p.depth})) << p.name << " at " << p.depth << " bits";
}

}  // namespace
}  // namespace vexil
