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

// What a save came to, for callers that report why it failed.
struct SaveResult {
  bool written = false;
  // The errno of the system's refusal (ENOSPC, EACCES, EROFS, EFBIG, ...),
  // 0 when the picture itself cannot be saved; lets a caller tell an output
  // fault that will repeat from one bad picture.
  int error = 0;
  // One line of English without the path: the system's words, or why the
  // picture cannot be written; empty when written.
  std::string reason;
};
// SaveBitmap with the reason. The temporary file is registered while it is
// written, so that RemoveTemporaryFilesInFlight (bmp/temporary_files.h)
// removes it when a signal ends the program.
SaveResult SaveBitmapReporting(const ViewerDocument& doc, const std::string& path);

}  // namespace vexil
