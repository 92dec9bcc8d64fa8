// Where a Macintosh file's resource fork ends up beside it when the file was
// copied to a system without forks: "NAME.rsrc" (a raw fork or AppleDouble),
// "._NAME", "__MACOSX/<folders>/._NAME" at the root of an unpacked zip,
// ".AppleDouble/NAME" (netatalk) and ".rsrc/NAME" (Basilisk II).
#pragma once

#include <string>
#include <vector>

namespace vexil {

// The sidecar files that exist for the file at path, in the order they are
// tried; none when path is no file.
std::vector<std::string> SidecarsOf(const std::string& path);

}  // namespace vexil
