// Colour tables of RIFF pictures, written into the header block after its
// 40-byte BITMAPINFOHEADER as RGBQUADs. Unlike the Macintosh path, the
// two-entry table starts with black, the sixteen-entry table takes a level
// where a bit is clear, and 256-entry palettes are stored reversed (record k
// becomes entry 255 - k). Entries beyond the block are never written.
#pragma once

#include <cstdint>
#include <span>

#include "document/movie_file.h"
#include "document/viewer_document.h"
#include "palettes/chosen_palette.h"

namespace vexil {

// Black at 0, white at 1, whatever ClutId holds. Always 1.
std::int16_t SetMMMPaletteMono(ViewerDocument& doc, std::span<std::uint8_t> header);

// The fixed sixteen colours when ClutId is 0 (1); otherwise nothing is
// written (0).
std::int16_t SetMMMPalette16(ViewerDocument& doc, std::span<std::uint8_t> header);

// ClutId -2: a grey ramp from white to black. ClutId nonzero with palette
// chunks: every "CLUT" chunk whose ID has ClutId as its low byte, the last
// one deciding (all black when none matches). Otherwise the built-in
// Macintosh palette. 0 when a palette chunk cannot be read whole.
std::int16_t SetMMMPalette256(ViewerDocument& doc, MovieFile& file, std::span<std::uint8_t> header);

// This builder's own tables (black-then-white, its sixteen colours, the
// system palette reversed), for the palettes a person chooses.
extern const BuilderTables kRiffBuilderTables;

}  // namespace vexil
