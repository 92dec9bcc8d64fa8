// Finds an external cast library's file beside its movie. Director stores
// the path of the machine the movie was made on, so only the file name
// counts, and it is matched without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexil::rifx {

// The last part of a stored path, whichever of '\\', ':' or '/' separates it.
std::string_view StoredFileName(std::string_view storedPath);

// The file in moviePath's folder whose name equals the stored path's file
// name, ignoring case (then the same with ".cst" added); nothing when none is.
std::optional<std::string> FindCastFile(const std::string& moviePath, std::string_view storedPath);

}  // namespace vexil::rifx
