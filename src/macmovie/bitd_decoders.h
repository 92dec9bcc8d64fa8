// The nine decoders of "BITD" pixel data: one per depth and storage form.
// Each takes the open movie file standing at the first pixel byte and the
// stored byte count, releases the previous hDibBits first, and on success
// leaves the picture's rows in a new hDibBits: bottom row first, each row
// padded with zeros to a multiple of 4 bytes, 16- and 32-bit pixels turned
// into blue-green-red triples. Returns 1 on success, 0 otherwise (hDibBits is
// then absent).
//
// Pictures with a negative width, height or RowBytes fail; a picture with no
// rows or no columns yields an empty block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "document/movie_file.h"
#include "document/viewer_document.h"

namespace vexil {

using BitdDecoder = std::int16_t (*)(ViewerDocument&, MovieFile&, std::uint32_t);

std::int16_t Unpack1Raw(ViewerDocument& doc, MovieFile& file, std::uint32_t n);
std::int16_t Unpack1Packed(ViewerDocument& doc, MovieFile& file, std::uint32_t n);
std::int16_t Unpack4Packed(ViewerDocument& doc, MovieFile& file, std::uint32_t n);
std::int16_t Unpack8Raw(ViewerDocument& doc, MovieFile& file, std::uint32_t n);
std::int16_t Unpack8Packed(ViewerDocument& doc, MovieFile& file, std::uint32_t n);
std::int16_t Unpack16Raw(ViewerDocument& doc, MovieFile& file, std::uint32_t n);
std::int16_t Unpack16Packed(ViewerDocument& doc, MovieFile& file, std::uint32_t n);
std::int16_t Unpack32Raw(ViewerDocument& doc, MovieFile& file, std::uint32_t n);
std::int16_t Unpack32Packed(ViewerDocument& doc, MovieFile& file, std::uint32_t n);

// How a stored row becomes an output row.
enum class RowForm {
  Copy,         // 1, 4 and 8 bits: the bytes as stored
  Rgb555Fill,   // 16 bits, each 5-bit value widened with its top bits as low bits
  Rgb555Shift,  // 16 bits, each 5-bit value shifted up, low bits zero
  Xrgb,         // 32 bits: bytes 1, 2, 3 (red, green, blue) of each pixel
};

// The output row of each form for a picture of the given width.
struct RowShape {
  std::size_t stride = 0;  // bytes of one output row, a multiple of 4
  std::size_t units = 0;   // at most this many bytes (Copy) or pixels are written
};
RowShape ShapeOfRow(RowForm form, std::size_t width, std::size_t depth);

// Writes height output rows of shape.stride bytes into out, bottom row first,
// from stored rows of rowBytes bytes in stored (top row first). Stored bytes
// beyond stored.size() read as zero, every byte of a row that receives no
// pixel is set to zero. out must hold shape.stride * height bytes.
void LayRows(RowForm form, std::span<const std::uint8_t> stored, std::size_t rowBytes,
             std::size_t height, RowShape shape, std::span<std::uint8_t> out);

}  // namespace vexil
