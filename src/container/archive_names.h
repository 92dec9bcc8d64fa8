// Names of archive entries made safe to show and to mirror under an output
// folder, and the AppleDouble halves of Macintosh files put back together.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "container/archive_reader.h"
#include "container/container_form.h"

namespace vexil {

// A stored name as UTF-8: as it is when it already is valid UTF-8, else read
// the way such names were written: code page 437 for a zip (the format's own
// rule when an entry is not marked UTF-8), Latin-1 for an ISO 9660 image.
std::string NameAsUtf8(std::string_view stored, ArchiveKind kind);

// A stored entry name as a relative path: '\' read as '/', leading '/',
// empty and "." parts dropped, ".." parts renamed "__" so that no name can
// climb out of the folder it is mirrored under, and an ISO 9660 version
// (";1") or a bare trailing dot dropped from each part. Empty when nothing
// is left.
std::string SafeInnerPath(std::string_view stored);

// Macintosh archivers keep a file's resource fork and Finder info as an
// AppleDouble file: "__MACOSX/DIR/._NAME" or "DIR/._NAME" beside "DIR/NAME".
// Each becomes the resource side of its file and is not listed on its own;
// one whose file is missing stands for that file, with empty data.
void PairAppleDoubleSidecars(std::vector<WrappedFile>& files);

}  // namespace vexil
