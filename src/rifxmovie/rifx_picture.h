// Turns the stored bytes of one bitmap member (its BITD chunk) into the DIB
// picture every reader gives: hDibHeader (BITMAPINFOHEADER and colour table)
// and hDibBits (bottom-up rows).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/viewer_document.h"
#include "rifxmovie/rifx_cast.h"

namespace vexil::rifx {

// Raw when the stored length is exactly rowBytes x height, PackBits
// otherwise.
bool IsRawPicture(const BitmapMember& m, std::uint64_t storedBytes);
// The most bytes the member's rows can take as stored: raw, or PackBits,
// which spends a control byte on at most 128 literal bytes and starts each
// row (each plane of a 16- or 32-bit row) with a run of its own, padded to
// an even length. Taken twice over, and a little room: data stated beyond it
// is no picture of these rows.
std::uint64_t MostStoredBytes(const BitmapMember& m);
// "raw 8-bit", "packed 16-bit", ... for listings.
std::string EncodingName(const BitmapMember& m, std::uint64_t storedBytes);

// Why the member's record cannot give a picture (its depth, size or row
// length), or an empty text when it can.
std::string RecordProblem(const BitmapMember& m);

// Builds the picture: colours are 0xRRGGBB, pixel value 0 first, for depths
// of 8 bits and fewer (missing entries are black). 1- and 4-bit rows keep
// their bits; 2-bit rows become 4-bit DIB rows; 16- and 32-bit pixels become
// 24-bit ones, 5-bit channels widened by repeating their top bits. Sets
// PicWidth, PicHeight, PicDepth and RowBytes. A 32-bit picture's A plane is
// put into aPlane (width x height bytes, top row first) when it is given.
// On failure false and a reason; the document's picture is then released.
bool BuildRifxDib(const BitmapMember& m, std::span<const std::uint8_t> stored,
                  std::span<const std::uint32_t> colours, ViewerDocument& doc, std::string& reason,
                  std::vector<std::uint8_t>* aPlane = nullptr);

// Builds a 24-bit picture from decoded RGB pixels (top row first), as a
// media member's JPEG gives them. Sets the same fields as BuildRifxDib (the
// depth is 32, the member's own); false with a reason when memory is short.
bool BuildRgbDib(int width, int height, std::span<const std::uint8_t> rgb, ViewerDocument& doc,
                 std::string& reason);

}  // namespace vexil::rifx
