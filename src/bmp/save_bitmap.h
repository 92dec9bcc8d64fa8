// Writes the current picture as a Windows BMP file.
#pragma once

#include <cstdint>
#include <string>

#include "document/viewer_document.h"

namespace vexil {

// Returns 1 when the whole file was written, 0 otherwise. The file is written
// beside the target under a temporary name and renamed over it only when
// complete, so a failed save leaves any earlier file untouched.
std::int16_t SaveBitmap(const ViewerDocument& doc, const std::string& path);

}  // namespace vexil
