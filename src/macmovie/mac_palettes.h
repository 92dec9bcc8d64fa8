// Colour tables of Macintosh pictures. Each routine writes only the colour
// table of a header block (the RGBQUAD entries after the 40-byte
// BITMAPINFOHEADER) and never past the block's end.
#pragma once

#include <cstdint>
#include <span>

#include "document/movie_file.h"
#include "document/viewer_document.h"
#include "palettes/chosen_palette.h"

namespace vexil {

// Entry 0 white, entry 1 black. Returns 1.
std::int16_t SetPaletteMono(ViewerDocument& doc, std::span<std::uint8_t> header);

// The fixed 16-colour table when ClutId is 0: returns 1. Otherwise writes
// nothing and returns 0.
std::int16_t SetPalette16(ViewerDocument& doc, std::span<std::uint8_t> header);

// The 256-entry table chosen by ClutId: -2 the grey ramp (white to black);
// with a palette index and ClutId not 0, the movie palette whose ID has ClutId
// as its low byte, the last such in index order (none: the table stays
// black); otherwise the built-in system palette. Returns 1.
//
// A movie palette is read as 256 six-byte records from just after its length,
// whatever that length says; where the file ends first, the entries whose
// bytes were never read keep what they held.
std::int16_t SetPalette256(ViewerDocument& doc, MovieFile& file, std::span<std::uint8_t> header);

// This builder's own tables (white-then-black, the fixed sixteen colours,
// the system palette in stored order), for the palettes a person chooses.
extern const BuilderTables kMacBuilderTables;

}  // namespace vexil
