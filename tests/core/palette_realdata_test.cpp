// The palette files of the shared movies hold the colours their pictures
// use: every picture of 2 to 8 bits written as BMP has its colour table in
// one of the movie's .act files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "document/byte_order.h"
#include "export/export_run.h"
#include "fixtures/temp_file.h"
#include "fixtures/tool_checks.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The colour table of a BMP file as RGB triples; empty above 8 bits or
// below 2.
Bytes BmpColours(const Bytes& bmp) {
  const std::uint32_t headerSize = ReadLE32(bmp, 14);
  const std::uint16_t bits = ReadLE16(bmp, 28);
  if (bits < 2 || bits > 8) return {};
  const std::uint32_t used = ReadLE32(bmp, 46);
  const std::size_t count = used ? used : std::size_t{1} << bits;
  Bytes rgb;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = 14 + headerSize + 4 * i;
    rgb.insert(rgb.end(), {ByteAt(bmp, at + 2), ByteAt(bmp, at + 1), ByteAt(bmp, at)});
  }
  return rgb;
}

class RealPalettes : public testing::TestWithParam<const char*> {};

TEST_P(RealPalettes, PicturesUseColoursOfThePaletteFiles) {
  const fs::path movie = fs::path(VEXIL_SHARED_DIR) / GetParam();
  VEXIL_REQUIRE_TOOL(fs::exists(movie), movie << " not found");
  const fixtures::TempDir out;
  ExportOptions options;
  options.outputDir = out.path();
  options.kinds = {true, false, true};
  RunExport(PlanExport({movie.string()}, options), options, {});
  std::vector<Bytes> acts;
  std::vector<fs::path> bmps;
  for (const auto& e : fs::recursive_directory_iterator(out.path())) {
    if (e.path().extension() == ".act") acts.push_back(ReadAll(e.path()));
    if (e.path().extension() == ".bmp") bmps.push_back(e.path());
  }
  for (const Bytes& act : acts) EXPECT_EQ(act.size(), 768u);
  int checked = 0;
  for (const fs::path& bmp : bmps) {
    const Bytes colours = BmpColours(ReadAll(bmp));
    if (colours.empty()) continue;
    ++checked;
    EXPECT_TRUE(std::any_of(
        acts.begin(), acts.end(),
        [&](const Bytes& act) { return std::equal(colours.begin(), colours.end(), act.begin()); }))
        << bmp.filename() << " uses a table no palette file holds";
  }
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Movies, RealPalettes,
                         testing::Values("realdata/palette2.rsrc", "realdata-d4/INK8COL.DIR",
                                         "realdata-d4/INK8B-2.DIR", "realdata-d6/d6/Loop.dcr",
                                         "corpus/riff_palettes/MOVIE.MMM"));

}  // namespace
}  // namespace vexil
