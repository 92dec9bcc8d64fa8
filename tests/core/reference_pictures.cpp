/*
 * Loads reference PNGs and member lists, and checks a viewer document's picture against them.
 * ExpectShowsReference is the main path: it decodes the PNG, requires equal sizes, then has
 * WrongPixels count the differing pixels. The size check has to come first, because WrongPixels
 * takes its loop bounds from the reference alone.
 */
#include "core/reference_pictures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "fixtures/dib_pixels.h"

namespace vexil::fixtures {

std::optional<Rgba> ReadPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Set between the two libpng calls: PNG_IMAGE_SIZE depends on the format, and the second call
  // converts the stored pixels to it.
  image.format = PNG_FORMAT_RGBA;
  Rgba out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

std::vector<ReferenceMember> ReadReferenceMembers(const std::filesystem::path& tsv) {
  std::ifstream in(tsv);
  std::string line;
  std::vector<ReferenceMember> rows;
  bool columns = false;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (!columns) {
      columns = true;  // the column names
      continue;
    }
    std::istringstream fields(line);
    std::string cell[10];
    // A short row leaves its last cells empty, and std::stoi below throws on an empty number.
    // Cells 5 to 7 and 9 are split off but not used.
    for (auto& c : cell) std::getline(fields, c, '\t');
    rows.push_back({std::stoi(cell[0]), std::stoi(cell[1]), cell[2] == "-" ? "" : cell[2],
                    std::stoi(cell[3]), std::stoi(cell[4]), cell[8]});
  }
  return rows;
}

int WrongPixels(const ViewerDocument& doc, const Rgba& expected, const std::string& alpha) {
  const std::span<const std::uint8_t> a = doc.PictureAlpha();
  const bool compareAlpha = alpha == "alfa" || alpha == "plane";
  int wrong = 0;
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x) {
      const std::size_t k = std::size_t(y) * std::size_t(expected.width) + std::size_t(x);
      const std::uint8_t* p = &expected.pixels[4 * k];
      const std::uint32_t want = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
      bool same = DibColour(doc, x, y) == want;
      // An absent alpha plane counts every pixel as wrong instead of being indexed. k has no row
      // padding: x 1, y 2 at width 4 is a[9], with its RGBA bytes from 36.
      if (compareAlpha) same = same && !a.empty() && a[k] == p[3];
      wrong += !same;
    }
  return wrong;
}

std::string ReferencePngName(std::size_t position) {
  char png[32];
  std::snprintf(png, sizeof png, "%04zu.png", position);
  return png;
}

void ExpectRowMember(const BitmapFacts& facts, const ReferenceMember& row) {
  EXPECT_EQ(facts.castLibrary, row.library);
  EXPECT_EQ(facts.id, row.member);
  EXPECT_EQ(facts.memberName, row.name);
}

void ExpectShowsReference(const ViewerDocument& doc, const std::filesystem::path& png,
                          const std::string& alpha) {
  ASSERT_TRUE(doc.PicturePresent()) << doc.Reason;
  const std::optional<Rgba> picture = ReadPng(png);
  ASSERT_TRUE(picture) << png << " cannot be read";
  ASSERT_EQ(doc.PicWidth, picture->width);
  ASSERT_EQ(doc.PicHeight, picture->height);
  EXPECT_EQ(WrongPixels(doc, *picture, alpha), 0);
  // Values other than "none", "alfa" and "plane" leave the alpha unchecked.
  if (alpha == "none") {
    EXPECT_TRUE(doc.PictureAlpha().empty());
  }
}

}  // namespace vexil::fixtures
