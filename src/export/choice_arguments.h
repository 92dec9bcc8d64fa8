// The person's palette and transparency choices as written on a command line
// or typed in a dialog, turned into the values the builders and writers take.
#pragma once

#include <string>
#include <string_view>

#include "document/palette_override.h"
#include "export/export_options.h"

namespace vexil {

// "movie" (the movie's own rules), a palette ID of the movie ("1028", "-2"),
// the name of a built-in table ("system", "grey", "mono", or one of the
// Director 4/5 tables such as "rainbow"; "gray" is taken for "grey"), or a
// palette of another movie ("FILE:ID", split at the last colon). A number is
// always an ID. False with a reason for anything else.
bool ParsePaletteChoice(std::string_view text, PaletteOverride& choice, std::string& error);

// "white", "black", "index:N" (0 to 255) or "#RRGGBB". False with a reason
// for anything else.
bool ParseTransparency(std::string_view text, Transparency& transparency, std::string& error);

// A comma-separated list of "bitmaps", "sounds", "palettes", "text",
// "scripts", "media", "shapes" and "filmloops", or "all".
// False with a reason for an unknown or empty list.
bool ParseKinds(std::string_view text, ExportKinds& kinds, std::string& error);

// Any iconv name ("SHIFT_JIS", "MACINTOSH"); the usual ones read as the
// movies' own sets. False with a reason when iconv does not know it.
bool ParseEncoding(std::string_view text, text::TextEncoding& encoding, std::string& error);

}  // namespace vexil
