// The stored BITMAPINFOHEADER of a RIFF "DIB " chunk, read into a new header
// block sized for the cast record's depth.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/movie_file.h"
#include "document/viewer_document.h"

namespace vexil {

// Replaces hDibHeader with a zero-filled block of the header and a colour
// table for PicDepth, and reads the 40 stored header bytes into its start.
// For an uncompressed picture the size, resolution and colour-count fields
// are cleared. Returns 0 only when the block cannot be obtained (hDibHeader
// is empty then); *whole tells whether all 40 bytes came.
std::int16_t ReadDIBHeader(ViewerDocument& doc, MovieFile& file, bool* whole = nullptr);

}  // namespace vexil
