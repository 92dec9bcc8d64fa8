// The person's palette and transparency choices as written on a command line
// or typed in a dialog, turned into the values the builders and writers take.
#pragma once

#include <string>
#include <string_view>

#include "document/palette_override.h"
#include "export/export_options.h"

namespace vexil {

// The built-in tables that can stand in for a movie's palette.
inline constexpr std::string_view kBuiltInPaletteNames[] = {"system", "grey"};

// "movie" (the movie's own rules), a built-in name ("system", "grey"; "gray"
// is taken for "grey"), a palette ID of the movie ("1028", "-2"), or a
// palette of another movie ("FILE:ID", split at the last colon). False with a
// reason for anything else.
bool ParsePaletteChoice(std::string_view text, PaletteOverride& choice, std::string& error);

// "white", "black", "index:N" (0 to 255) or "#RRGGBB". False with a reason
// for anything else.
bool ParseTransparency(std::string_view text, Transparency& transparency, std::string& error);

}  // namespace vexil
