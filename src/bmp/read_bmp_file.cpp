/*
 * Turns the bytes of a BMP file into a header block and a bits block in one fixed form: a 40-byte
 * header, any masks, a full colour table and bottom-up rows. ReadBmpFile loads the whole file and
 * hands it to ReadBmp, which does the rest in a strict order. The header fields are checked first,
 * then the pixel bytes are measured against what the file holds, and only then are the blocks
 * obtained and filled. Each refusal sets a reason and returns nothing; on success the reason is
 * left as it was.
 */
#include "bmp/read_bmp_file.h"

#include <algorithm>
#include <vector>

#include "bmp/dib.h"
#include "document/byte_order.h"
#include "document/movie_file.h"
#include "document/output_bound.h"

namespace vexil {

namespace {

// With both sides held to this, the largest picture, 32767 x 32767 at 32 bits, has rows of 131068
// bytes and 4294705156 bytes in all, which still fits in 32 bits.
constexpr std::int64_t kMostSide = 32767;
constexpr std::size_t kMaskBytes = 12;

// Depth and compression are judged as a pair. Whatever passes has a depth of 1, 4, 8, 16, 24 or
// 32, so the colour table later has 2, 16, 256 or no entries.
bool FormDrawn(std::uint16_t bitCount, std::uint32_t compression) {
  switch (compression) {
    case dib::kBiRgb:
      return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
             bitCount == 32;
    case dib::kBiRle8:
      return bitCount == 8;
    case dib::kBiRle4:
      return bitCount == 4;
    case dib::kBiBitfields:
      return bitCount == 16 || bitCount == 32;
    default:
      return false;
  }
}

}  // namespace

std::optional<BmpPicture> ReadBmp(std::span<const std::uint8_t> file, std::string& reason) {
  // 18 bytes are the file header and the 4-byte header size after it, so that size can be read
  // before anything else is known.
  if (file.size() < dib::kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M') {
    reason = "not a BMP file";
    return std::nullopt;
  }
  const std::span<const std::uint8_t> info = file.subspan(dib::kFileHeaderSize);
  const std::uint32_t infoSize = ReadLE32(info, dib::kBiSize);
  if (infoSize == 12) {
    reason = "an OS/2 BMP file, whose header the viewer does not read";
    return std::nullopt;
  }
  // From here on at least 40 bytes of header are present, which makes every field read below stay
  // inside the file.
  if (infoSize < dib::kInfoHeaderSize || infoSize > info.size()) {
    reason = "its BMP header is cut short or of an unknown size";
    return std::nullopt;
  }
  const std::int64_t width = static_cast<std::int32_t>(ReadLE32(info, dib::kBiWidth));
  // Widened to 64 bits before the sign is dropped: a stored height of -2147483648 has no positive
  // counterpart in 32 bits.
  const std::int64_t storedHeight = static_cast<std::int32_t>(ReadLE32(info, dib::kBiHeight));
  const std::int64_t height = storedHeight < 0 ? -storedHeight : storedHeight;
  const std::uint16_t bitCount = ReadLE16(info, dib::kBiBitCount);
  const std::uint32_t compression = ReadLE32(info, dib::kBiCompression);
  const bool rle = compression == dib::kBiRle8 || compression == dib::kBiRle4;
  // A top-down RLE picture is refused because the stream is copied as it stands and its rows
  // cannot be turned over by position.
  if (!FormDrawn(bitCount, compression) || (rle && storedHeight < 0)) {
    reason = "a BMP file of " + std::to_string(bitCount) + " bits per pixel with compression " +
             std::to_string(compression) + ", which the viewer does not draw";
    return std::nullopt;
  }
  if (width <= 0 || height == 0 || width > kMostSide || height > kMostSide) {
    reason = "a BMP picture of " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels, an impossible size";
    return std::nullopt;
  }

  // Masks follow a Windows 3 header; later headers hold them.
  const std::size_t masks =
      compression == dib::kBiBitfields && infoSize == dib::kInfoHeaderSize ? kMaskBytes : 0;
  const std::uint32_t entries = dib::ColourEntries(bitCount);
  const std::uint32_t clrUsed = ReadLE32(info, dib::kBiClrUsed);
  // Zero, or a count at or above the full table, means the full table. An 8-bit file with
  // biClrUsed 16 stores 16 entries, and the other 240 stay zero.
  const std::size_t storedEntries = clrUsed != 0 && clrUsed < entries ? clrUsed : entries;
  const std::size_t tableAt = dib::kFileHeaderSize + infoSize;
  const std::size_t offBits = ReadLE32(file, 10);
  // A table the file cuts short keeps what it holds; the rest stays black.
  const std::size_t tableEnd = std::min(file.size(), offBits > tableAt ? offBits : file.size());
  // The table also ends where the pixels start: with a 40-byte header, no masks and pixels at 118,
  // (118 - 54) / 4 gives 16 entries even if 256 are claimed. The comparison comes first because
  // the subtraction is unsigned and would wrap.
  const std::size_t heldEntries =
      std::min(storedEntries,
               tableEnd > tableAt + masks ? (tableEnd - tableAt - masks) / 4 : std::size_t{0});
  if (offBits >= file.size()) {
    reason = "the BMP file ends before its pixels";
    return std::nullopt;
  }
  const std::span<const std::uint8_t> pixels = file.subspan(offBits);

  BmpPicture picture;
  picture.width = static_cast<std::int32_t>(width);
  picture.height = static_cast<std::int32_t>(height);
  picture.bitCount = bitCount;
  std::size_t bitsBytes = 0;
  // An RLE stream's length cannot be worked out from its dimensions: biSizeImage gives it, cut to
  // the bytes present, and zero takes everything up to the end of the file.
  if (rle) {
    const std::uint32_t sizeImage = ReadLE32(info, dib::kBiSizeImage);
    bitsBytes = sizeImage != 0 ? std::min<std::size_t>(sizeImage, pixels.size()) : pixels.size();
    // RLE runs say how much they cover: the drawn picture is bounded as the
    // movies' packed pictures are.
    const auto drawn = static_cast<std::uint64_t>(dib::RowSize(width, bitCount)) *
                       static_cast<std::uint64_t>(height);
    if (!WithinOutputBound(drawn, bitsBytes)) {
      reason = "the BMP file's " + std::to_string(bitsBytes) +
               " bytes of compressed pixels cannot cover a picture of " + std::to_string(width) +
               " x " + std::to_string(height);
      return std::nullopt;
    }
  } else {
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, and (120 + 31) / 32 * 4 gives
    // 16 bytes.
    picture.stride = static_cast<std::uint32_t>(dib::RowSize(width, bitCount));
    bitsBytes = std::size_t{picture.stride} * static_cast<std::size_t>(height);
    // Tested before the block is obtained, so a small file cannot ask for a large one. Bytes after
    // the last row are ignored.
    if (bitsBytes > pixels.size()) {
      reason = "the BMP file is cut short: its rows need " + std::to_string(bitsBytes) +
               " bytes, it holds " + std::to_string(pixels.size());
      return std::nullopt;
    }
  }

  const bool bitFields = compression == dib::kBiBitfields;
  // Zero filling is what makes the colours missing from the file black.
  picture.header = Block::Obtain(
      dib::kInfoHeaderSize + (bitFields ? kMaskBytes : 0) + dib::kRgbQuadSize * entries,
      Fill::Zero);
  // Needs no clearing, since either copy at the end writes all bitsBytes of it.
  picture.bits = Block::Obtain(bitsBytes, Fill::Uninitialised);
  if (!picture.header || (!picture.bits && bitsBytes > 0)) {
    reason = "not enough memory for the BMP picture";
    return std::nullopt;
  }
  const std::span<std::uint8_t> h = picture.header.bytes();
  std::copy_n(info.begin(), dib::kInfoHeaderSize, h.begin());
  // Only the first 40 bytes of a longer header were copied, so its size field must be brought down
  // to match.
  WriteLE32(h, dib::kBiSize, dib::kInfoHeaderSize);
  // The rows end up bottom-up whatever the file's order, so the height must be positive here.
  WriteLE32(h, dib::kBiHeight, static_cast<std::uint32_t>(height));
  WriteLE32(h, dib::kBiClrUsed, 0);  // the whole table is held
  std::size_t at = dib::kInfoHeaderSize;
  if (bitFields) {
    // The masks sit right after the Windows 3 header, or inside a later one
    // at the same place.
    const std::size_t maskAt = dib::kFileHeaderSize + dib::kInfoHeaderSize;
    if (maskAt + kMaskBytes > file.size()) {
      reason = "the BMP file ends inside its colour masks";
      return std::nullopt;
    }
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(maskAt), kMaskBytes,
                h.begin() + static_cast<std::ptrdiff_t>(at));
    at += kMaskBytes;
  }
  std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(tableAt + masks), 4 * heldEntries,
              h.begin() + static_cast<std::ptrdiff_t>(at));
  // The fourth byte of an entry is set to 0, as SetColourEntry leaves it, whatever the file had
  // there.
  for (std::size_t k = 0; k < heldEntries; ++k) h[at + 4 * k + 3] = 0;

  if (rle || storedHeight > 0) {
    std::copy_n(pixels.begin(), bitsBytes, picture.bits.data());
  } else {
    // Top-down rows are turned over, as every builder leaves them bottom-up.
    const auto rows = static_cast<std::size_t>(height);
    // Row y of the file lands at rows - 1 - y: of three rows, 0 goes to 2, 1 stays and 2 goes to
    // 0.
    for (std::size_t y = 0; y < rows; ++y)
      std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * picture.stride), picture.stride,
                  picture.bits.data() + (rows - 1 - y) * picture.stride);
  }
  return picture;
}

std::optional<BmpPicture> ReadBmpFile(const MovieSource& file, std::string& reason,
                                      std::uint64_t mostBytes) {
  MovieFile in(file);
  if (!in.is_open()) {
    reason = "the file cannot be opened";
    return std::nullopt;
  }
  const std::uint64_t size = in.Size();
  // The limit is applied before the buffer is sized from the file.
  if (size > mostBytes) {
    reason = "the file has " + std::to_string(size) + " bytes, more than a picture may";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (in.Read(bytes) != bytes.size()) {
    reason = "the file cannot be read";
    return std::nullopt;
  }
  // The picture holds copies in its own blocks, so the buffer may go when this returns.
  return ReadBmp(bytes, reason);
}

}  // namespace vexil
