// Writes the picture on hand as a file of the run's format, and says why
// when it cannot, with the system's reason and whether that reason will
// stop every later file of the same folder too.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "document/viewer_document.h"
#include "export/export_options.h"

namespace vexil {

struct WriteResult {
  bool written = false;
  // The picture itself cannot take the format (PNG of an empty picture):
  // not an output fault.
  bool pictureRefused = false;
  // The system's error number when known, 0 otherwise.
  int error = 0;
  std::string reason;
};

WriteResult WritePicture(const ViewerDocument& doc, const std::filesystem::path& file,
                         const ExportOptions& options);
// The same into the folder open as the descriptor `folder`; file is the
// picture's whole path, whose last part names it there.
WriteResult WritePictureIn(const ViewerDocument& doc, int folder, const std::filesystem::path& file,
                           const ExportOptions& options);

// Output faults that every further file in the same place will meet:
// permissions, a read-only disk, a full disk or quota.
bool FaultRepeats(int error);

}  // namespace vexil
