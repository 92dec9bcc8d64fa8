// Which reader a movie goes to, by the extension of its file name.
#pragma once

#include <string_view>

namespace vexil {

// True for the RIFF form: the extension "MMM", compared without regard to
// case (file names were case-blind where these movies were made).
bool IsRiffExtension(std::string_view fileExt);

// The characters after the last dot of a file name (not of its folders), or
// nothing when the name has no dot.
std::string_view ExtensionOf(std::string_view path);
// The part of a path after its last '/'.
std::string_view TitleOf(std::string_view path);

}  // namespace vexil
