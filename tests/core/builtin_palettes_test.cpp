#include "rifxmovie/builtin_palettes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace vexil {
namespace {

// The compiled tables against the shared table they were generated from:
// every entry, every name and every verified mark, so that a table
// regenerated from a changed file or edited by hand shows here.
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
    ASSERT_NE(p, nullptr) << line;
    ASSERT_EQ(p->depth, std::stoi(depth)) << line;
    EXPECT_EQ(p->name, name);
    EXPECT_EQ(p->verified, verified == "yes") << line;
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
}

}  // namespace
}  // namespace vexil
