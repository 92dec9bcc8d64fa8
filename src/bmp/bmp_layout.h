// Where the parts of a BMP file go for the picture on hand: one rule for
// the saver and the exporter, for every header a builder can leave (the
// Macintosh builder's and the stored headers of RIFF movies):
//  - colour entries = 2^biBitCount up to 8 bits per pixel, none above;
//  - BI_BITFIELDS adds its three 4-byte masks, which follow the 40-byte
//    header in the header block;
//  - bfOffBits = 14 + 40 + masks + 4 x entries;
//  - image size: for BI_RGB and BI_BITFIELDS the DIB row of the width times
//    |biHeight|; for RLE8, RLE4 (and any other compression) the whole bits
//    block, the stored stream as it is.
// The header bytes are written exactly as held, biSizeImage included.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vexil {

struct BmpLayout {
  std::size_t headerBytes = 0;  // BITMAPINFOHEADER, masks and colour table
  std::size_t imageBytes = 0;
  std::size_t offBits = 0;  // where the rows start in the file
  std::uint32_t fileSize = 0;
};

// Nothing, with the reason in `why`, for a negative width, an image above the
// block ceiling or a file above 4 GB.
std::optional<BmpLayout> LayOutBmp(std::span<const std::uint8_t> header, std::size_t bitsSize,
                                   std::string& why);

// The 14-byte file header at the start of `file`, the rest untouched.
void PutBmpFileHeader(std::span<std::uint8_t> file, const BmpLayout& layout);

// The start of the file into `out`, which is zeroed and holds at least
// offBits bytes: the file header and the picture's header block, and the
// rows too when `out` has room for all of them (offBits + imageBytes).
// Bytes the blocks do not hold stay zero.
void PutBmpStart(std::span<std::uint8_t> out, const BmpLayout& layout,
                 std::span<const std::uint8_t> header, std::span<const std::uint8_t> bits);

}  // namespace vexil
