// The BMP file of the picture on hand as bytes in memory, laid out exactly
// as SaveBitmap lays out its file, so that the exporter can write each file
// with one call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/viewer_document.h"

namespace vexil {

// False, with the reason in `why`, when there is no picture or its layout
// cannot be a BMP file (a negative width, an image above the block ceiling,
// a file above 4 GB).
bool BmpFileBytes(const ViewerDocument& doc, std::vector<std::uint8_t>& file, std::string& why);

}  // namespace vexil
