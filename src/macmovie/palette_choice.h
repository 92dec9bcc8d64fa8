// How a bitmap's palette reference (ClutId) picks its 256-colour table. Both
// kinds of movie choose alike; they differ only in how a table is read.
#pragma once

#include <cstdint>

#include "document/viewer_document.h"

namespace vexil {

enum class Palette256 {
  GreyRamp,       // ClutId -2
  MoviePalettes,  // the movie's palettes whose ID answers ClutId; none: all black
  BuiltIn,        // the built-in system palette
};

// -2 the grey ramp; with palettes in the movie and ClutId not 0, the movie's
// own; otherwise the built-in table. An index without entries counts as no
// palettes.
inline Palette256 ChoosePalette256(const ViewerDocument& doc) {
  if (doc.ClutId == -2) return Palette256::GreyRamp;
  if (doc.hClutIndex.present() && doc.ClutCount > 0 && doc.ClutId != 0)
    return Palette256::MoviePalettes;
  return Palette256::BuiltIn;
}

// A palette answers ClutId when the low byte of its ID equals it, so only 1
// to 255 can match; -1 and values above 255 never do.
constexpr bool AnswersClutId(std::uint16_t paletteId, std::int16_t clutId) {
  return (paletteId & 0xFF) == clutId;
}

}  // namespace vexil
