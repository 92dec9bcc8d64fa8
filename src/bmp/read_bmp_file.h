// Reads a BMP file into the DIB blocks every picture builder leaves: a
// 40-byte BITMAPINFOHEADER (with BI_BITFIELDS masks after it), the full
// colour table of its depth, then the rows bottom-up as stored. Bounded by
// the file: nothing is obtained that the file's bytes cannot stand for.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "document/block.h"
#include "document/movie_source.h"

namespace vexil {

struct BmpPicture {
  Block header;
  Block bits;
  std::int32_t width = 0;
  std::int32_t height = 0;  // rows, always counted up
  std::uint16_t bitCount = 0;
  std::uint32_t stride = 0;  // of an uncompressed row; 0 for RLE
};

// The picture of a whole BMP file's bytes; nothing with a reason for a file
// that is not one of the forms the viewer draws (1, 4, 8, 16, 24, 32 bits,
// uncompressed, RLE8, RLE4 or bit fields; Windows 3 header or later), that
// is cut short or larger than 32767 pixels a side.
std::optional<BmpPicture> ReadBmp(std::span<const std::uint8_t> file, std::string& reason);

// The same for a whole file (on disk, or inside a container), read whole
// when it is no larger than the limit.
std::optional<BmpPicture> ReadBmpFile(const MovieSource& file, std::string& reason,
                                      std::uint64_t mostBytes = std::uint64_t{1} << 30);

}  // namespace vexil
