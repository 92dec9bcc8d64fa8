/*
 * Turns stored picture rows, or decoded RGB pixels, into a DIB held in two blocks of the document,
 * and judges whether a member's record can give a picture at all. Whether rows are packed is told
 * from their length alone: exactly row length times height means raw, any other length packed.
 * BuildRifxDib calls RecordProblem first, and its later size arithmetic relies on that check; it
 * then bounds the output, unpacks and converts row by row. Both builders release the old blocks at
 * the start and install new ones only when complete, so a failure leaves the document without a
 * picture.
 */
#include "rifxmovie/rifx_picture.h"

#include <algorithm>
#include <vector>

#include "bmp/colour_table.h"
#include "bmp/dib.h"
#include "document/byte_order.h"
#include "document/output_bound.h"
#include "macmovie/packbits.h"
#include "macmovie/pixel_convert.h"

namespace vexil::rifx {

namespace {

// The largest side that the document's 16-bit PicWidth and PicHeight can hold.
constexpr std::int32_t kMostSide = 32767;

std::uint32_t DibBitCount(std::int16_t depth) {
  // A 2-bit picture is widened to 4 bits, and 16-bit and 32-bit ones both become 24-bit.
  if (depth == 2) return 4;
  return depth <= 8 ? static_cast<std::uint32_t>(depth) : 24;
}

std::uint64_t UnpackedSize(const BitmapMember& m) {
  // A negative height counts as zero; cast as it is, it would become a huge size.
  return std::uint64_t{m.rowBytes} * static_cast<std::uint64_t>(std::max(0, m.height()));
}

// 2-bit pixels, most significant first, each to a nibble of a 4-bit row.
void WidenTwoBitRow(std::span<const std::uint8_t> in, std::size_t width, std::uint8_t* out) {
  for (std::size_t x = 0; x < width; ++x) {
    // The byte 0x1B holds the pixels 0, 1, 2, 3, read with shifts 6, 4, 2 and 0, and comes out as
    // 0x01 0x23. Values are OR-ed in, so the output row must start as zeros.
    const unsigned v = (in[x / 4] >> (6 - 2 * (x % 4))) & 3u;
    out[x / 2] = static_cast<std::uint8_t>(out[x / 2] | (x % 2 == 0 ? v << 4 : v));
  }
}

// One stored row of a direct-colour picture to blue, green, red. Packed rows
// hold planes (16 bits: high bytes, then low; 32 bits: A, R, G, B); raw rows
// hold each pixel whole.
// The A byte of each 32-bit pixel goes to alpha when it is given.
void DirectRow(std::span<const std::uint8_t> in, const BitmapMember& m, bool packed,
               std::vector<std::uint8_t>& scratch, std::uint8_t* out, std::uint8_t* alpha) {
  const auto width = static_cast<std::size_t>(m.width());
  if (m.depth == 16) {
    if (packed) {
      // Planes are split by the row length, not the width, because a row may be padded: in a
      // 12-byte row of 5 pixels the low bytes start at 6. Each pair is put back together in
      // scratch, which must hold two bytes a pixel.
      const std::size_t plane = in.size() / 2;
      for (std::size_t x = 0; x < width; ++x) {
        scratch[2 * x] = in[x];
        scratch[2 * x + 1] = in[plane + x];
      }
      ConvertRgb555Fill(scratch.data(), width, out);
    } else {
      ConvertRgb555Fill(in.data(), width, out);
    }
    return;
  }
  if (!packed) {
    ConvertXrgb(in.data(), width, out);
    if (alpha)
      for (std::size_t x = 0; x < width; ++x) alpha[x] = in[4 * x];
    return;
  }
  // Four planes of equal length, A first: a 16-byte row has R at 4, G at 8 and B at 12, even when
  // only 3 pixels of each plane are used.
  const std::size_t plane = in.size() / 4;
  if (alpha) std::copy_n(in.begin(), width, alpha);
  for (std::size_t x = 0; x < width; ++x) {
    out[3 * x] = in[3 * plane + x];
    out[3 * x + 1] = in[2 * plane + x];
    out[3 * x + 2] = in[plane + x];
  }
}

}  // namespace

bool IsRawPicture(const BitmapMember& m, std::uint64_t storedBytes) {
  return storedBytes == UnpackedSize(m);
}

std::uint64_t MostStoredBytes(const BitmapMember& m) {
  const std::uint64_t unpacked = UnpackedSize(m);
  const auto height = static_cast<std::uint64_t>(std::max(0, m.height()));
  constexpr std::uint64_t kPlanes = 4, kSlack = 1024;
  // PackBits adds at worst one control byte for every 128 literal bytes; two more are allowed for
  // each plane of each row. With 100-byte rows and height 10 that is 1000 + 8 + 80 = 1088, and the
  // limit returned is 2 * 1088 + 1024 = 3200.
  const std::uint64_t packed = unpacked + (unpacked + 127) / 128 + 2 * kPlanes * height;
  return 2 * packed + kSlack;
}

std::string EncodingName(const BitmapMember& m, std::uint64_t storedBytes) {
  // The order matters: an empty member has no rows to judge, and zero bytes must be caught before
  // the raw test, which a picture of no height would pass.
  if (m.empty) return "empty";
  if (storedBytes == 0) return m.linkedPath.empty() ? "no data" : "linked";
  return std::string(IsRawPicture(m, storedBytes) ? "raw " : "packed ") + std::to_string(m.depth) +
         "-bit";
}

std::string RecordProblem(const BitmapMember& m) {
  if (!m.problem.empty()) return m.problem;
  // An empty member is no problem, so its depth and size are not checked.
  if (m.empty) return {};
  switch (m.depth) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
      break;
    default:
      return "depth " + std::to_string(m.depth) + " is not a bitmap depth";
  }
  if (m.width() <= 0 || m.height() <= 0 || m.width() > kMostSide || m.height() > kMostSide)
    return "picture size " + std::to_string(m.width()) + " x " + std::to_string(m.height()) +
           " is impossible";
  // Rows may be longer than their pixels need, but not shorter: 10 pixels of 2 bits are 20 bits
  // and need 3 bytes. Reading each row by width later depends on this.
  const std::uint64_t rowBits = std::uint64_t(m.width()) * static_cast<std::uint64_t>(m.depth);
  if (m.rowBytes < (rowBits + 7) / 8)
    return "row length " + std::to_string(m.rowBytes) + " is shorter than " +
           std::to_string(m.width()) + " pixels of " + std::to_string(m.depth) + " bits";
  return {};
}

bool BuildRifxDib(const BitmapMember& m, std::span<const std::uint8_t> stored,
                  std::span<const std::uint32_t> colours, ViewerDocument& doc, std::string& reason,
                  std::vector<std::uint8_t>* aPlane) {
  doc.hDibHeader.Release();
  doc.hDibBits.Release();
  reason = RecordProblem(m);
  if (!reason.empty()) return false;
  if (stored.empty()) {
    reason = "the member holds no picture data";
    return false;
  }
  const auto width = static_cast<std::size_t>(m.width());
  const auto height = static_cast<std::size_t>(m.height());
  const std::uint32_t bitCount = DibBitCount(m.depth);
  // DIB rows are padded to a multiple of 4 bytes, so 10 pixels at 24 bits take 32. The DIB's bit
  // count is used, which makes widened 2-bit rows longer than the stored ones.
  const auto stride = static_cast<std::size_t>(dib::RowSize(m.width(), bitCount));
  const std::uint64_t unpacked = UnpackedSize(m);
  const bool packed = stored.size() != unpacked;
  // Neither the unpacked rows nor the picture built from them may exceed
  // what the stored bytes can stand for.
  if (!WithinOutputBound(std::max<std::uint64_t>(unpacked, std::uint64_t{stride} * height),
                         stored.size())) {
    reason = "the picture needs " + std::to_string(unpacked) + " bytes, more than its " +
             std::to_string(stored.size()) + " packed bytes can give";
    return false;
  }

  // The stored rows, unpacked where they are packed.
  std::vector<std::uint8_t> unpackedRows;
  // Points either at the caller's bytes or into unpackedRows, which therefore has to live until
  // the last row is converted.
  std::span<const std::uint8_t> rows = stored;
  if (packed) {
    unpackedRows.resize(unpacked);
    // All rows are unpacked as one stream. A short result fails the build instead of leaving the
    // missing rows as zeros.
    const std::size_t got = UnpackBitsStandard(stored, unpackedRows);
    if (got != unpacked) {
      reason = "packed picture data gives " + std::to_string(got) + " of the " +
               std::to_string(unpacked) + " bytes its rows need";
      return false;
    }
    rows = unpackedRows;
  }

  const std::uint32_t entries = dib::ColourEntries(bitCount);
  Block header = Block::Obtain(dib::kInfoHeaderSize + dib::kRgbQuadSize * entries, Fill::Zero);
  // The zero fill is needed: 2-bit rows are OR-ed into it, and the padding at the end of each row
  // is never written.
  Block bits = Block::Obtain(stride * height, Fill::Zero);
  if (!header || !bits) {
    reason = "not enough memory for a picture of " + std::to_string(width) + " x " +
             std::to_string(height);
    return false;
  }
  const std::span<std::uint8_t> h = header.bytes();
  WriteLE32(h, dib::kBiSize, dib::kInfoHeaderSize);
  WriteLE32(h, dib::kBiWidth, static_cast<std::uint32_t>(width));
  // A positive height marks the DIB as bottom-up, which the row order below has to match.
  WriteLE32(h, dib::kBiHeight, static_cast<std::uint32_t>(height));
  WriteLE16(h, dib::kBiPlanes, 1);
  WriteLE16(h, dib::kBiBitCount, static_cast<std::uint16_t>(bitCount));
  if (m.depth == 1) {
    // A set bit is black.
    dib::SetColourEntry(h, 0, 0xFF, 0xFF, 0xFF);
    dib::SetColourEntry(h, 1, 0, 0, 0);
  } else {
    // A 2-bit picture uses at most 4 of its 16 table entries. Entries without a colour stay zero,
    // which is black.
    const std::size_t used =
        std::min<std::size_t>(colours.size(), std::size_t{1} << std::min<int>(m.depth, 8));
    for (std::size_t k = 0; k < used && k < entries; ++k)
      dib::SetColourEntry(h, k, static_cast<std::uint8_t>(colours[k] >> 16),
                          static_cast<std::uint8_t>(colours[k] >> 8),
                          static_cast<std::uint8_t>(colours[k]));
  }

  // Only the bytes that hold pixels are copied; padding in the stored row is dropped.
  const std::size_t keep = (width * static_cast<std::size_t>(m.depth) + 7) / 8;
  std::vector<std::uint8_t> scratch(m.depth == 16 ? 2 * width : 0);
  // Left empty for depths other than 32, which is how the loop knows to pass no alpha pointer. The
  // plane keeps the stored row order, top row first, unlike the DIB.
  if (aPlane) aPlane->assign(m.depth == 32 ? width * height : 0, 0);
  for (std::size_t y = 0; y < height; ++y) {
    const auto in = rows.subspan(y * m.rowBytes, m.rowBytes);
    // The first stored row goes last: with height 3, row 0 is written at 2 * stride.
    std::uint8_t* out = bits.data() + (height - 1 - y) * stride;
    switch (m.depth) {
      case 2:
        WidenTwoBitRow(in, width, out);
        break;
      case 16:
      case 32:
        DirectRow(in, m, packed, scratch, out,
                  aPlane && !aPlane->empty() ? aPlane->data() + y * width : nullptr);
        break;
      default:
        // With 10 pixels of 1 bit, 2 bytes are copied and 6 bits are spare, so the last byte is
        // masked with 0xC0.
        std::copy_n(in.begin(), keep, out);
        // Bits beyond the last pixel stay clear.
        if (const unsigned spare = (8 - (width * static_cast<std::size_t>(m.depth)) % 8) % 8)
          out[keep - 1] = static_cast<std::uint8_t>(out[keep - 1] & (0xFFu << spare));
        break;
    }
  }

  doc.hDibHeader = std::move(header);
  doc.hDibBits = std::move(bits);
  // RecordProblem has limited both sides to 32767, so narrowing them loses nothing.
  doc.PicWidth = static_cast<std::int16_t>(width);
  doc.PicHeight = static_cast<std::int16_t>(height);
  doc.PicDepth = m.depth;
  doc.RowBytes = static_cast<std::int16_t>(m.rowBytes);
  return true;
}

bool BuildRgbDib(int width, int height, std::span<const std::uint8_t> rgb, ViewerDocument& doc,
                 std::string& reason) {
  doc.hDibHeader.Release();
  doc.hDibBits.Release();
  // The sides are tested before they are multiplied, and the pixel data must match them exactly,
  // since the copy loop does no checks of its own.
  if (width <= 0 || height <= 0 || width > kMostSide || height > kMostSide ||
      rgb.size() != std::size_t(width) * std::size_t(height) * 3) {
    reason =
        "picture size " + std::to_string(width) + " x " + std::to_string(height) + " is impossible";
    return false;
  }
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  const auto stride = static_cast<std::size_t>(dib::RowSize(width, 24));
  // A 24-bit DIB needs no colour table, so the block holds the header alone.
  Block header = Block::Obtain(dib::kInfoHeaderSize, Fill::Zero);
  Block bits = Block::Obtain(stride * h, Fill::Zero);
  if (!header || !bits) {
    reason = "not enough memory for a picture of " + std::to_string(width) + " x " +
             std::to_string(height);
    return false;
  }
  const std::span<std::uint8_t> hd = header.bytes();
  WriteLE32(hd, dib::kBiSize, dib::kInfoHeaderSize);
  WriteLE32(hd, dib::kBiWidth, static_cast<std::uint32_t>(width));
  WriteLE32(hd, dib::kBiHeight, static_cast<std::uint32_t>(height));
  WriteLE16(hd, dib::kBiPlanes, 1);
  WriteLE16(hd, dib::kBiBitCount, 24);
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* in = rgb.data() + y * w * 3;
    std::uint8_t* out = bits.data() + (h - 1 - y) * stride;
    for (std::size_t x = 0; x < w; ++x) {
      // The input is red, green, blue and a DIB stores blue first, so the outer two bytes change
      // places.
      out[3 * x] = in[3 * x + 2];
      out[3 * x + 1] = in[3 * x + 1];
      out[3 * x + 2] = in[3 * x];
    }
  }
  doc.hDibHeader = std::move(header);
  doc.hDibBits = std::move(bits);
  doc.PicWidth = static_cast<std::int16_t>(width);
  doc.PicHeight = static_cast<std::int16_t>(height);
  // The depth given is 32 although the DIB has 24 bits, as it also is for a 32-bit member built
  // from rows.
  doc.PicDepth = 32;
  return true;
}

}  // namespace vexil::rifx
