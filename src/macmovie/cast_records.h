// The cast record table ("VWCR" data) shared by both kinds of movie: a run of
// length-prefixed records, of which those of length 24 or 28 describe bitmaps.
#pragma once

#include <cstdint>
#include <span>

#include "document/viewer_document.h"

namespace vexil {

// True for the payload lengths that mark a bitmap record.
constexpr bool IsBitmapRecordLength(std::uint8_t length) {
  return length == 24 || length == 28;
}

// Counts the bitmap records of the cast data, including a last record whose
// payload reaches past the end.
std::int16_t CountBitmapRecords(std::span<const std::uint8_t> castData);

// Finds where every bitmap record of hCastData starts (CastRecords) and
// returns their number, as CountBitmapRecords does; the loaders call it once
// per movie so that GetCastInfo goes straight to record n.
std::int16_t IndexCastRecords(ViewerDocument& doc);

// Copies the description of bitmap record n into PicWidth, PicHeight,
// RowBytes, PicDepth and ClutId. Returns 1 when the record exists and is
// whole, 0 otherwise (no field is changed then).
std::int16_t GetCastInfo(ViewerDocument& doc, std::int16_t n);

}  // namespace vexil
