// The colours of a Director 4/5 picture of 8 bits or fewer: the palette its
// record names (a palette member's CLUT, or a built-in table), the movie
// palette where it names none, or the person's choice over both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/movie_source.h"
#include "document/palette_override.h"
#include "rifxmovie/rifx_cast.h"

namespace vexil::rifx {

struct PictureColours {
  std::vector<std::uint32_t> colours;  // 0xRRGGBB, pixel value 0 first
  std::string description;             // "builtin -100 systemWinDir4", "member 3 of library 1"
  bool verified = true;                // false: a table nobody checked against the tool
};

// The movie's own choice. Nothing and a reason when the named palette member
// is missing or unreadable.
std::optional<PictureColours> MoviePaletteOf(const RifxCast& cast, const BitmapMember& m,
                                             std::string& reason);
// The colours after the person's choice.
std::optional<PictureColours> ChosenPaletteOf(const RifxCast& cast, const BitmapMember& m,
                                              const PaletteOverride& choice, std::string& reason);

// The palette the member's record names, as listings give it: a built-in
// table's name, "library:member" for a palette member (the library number
// resolved), "unknown N" for a built-in code nobody has identified, and
// empty for pictures that take no palette.
std::string PaletteRefOf(const RifxCast& cast, const BitmapMember& m);

// Palette member `id` of another Director 4/5 movie; nothing and a reason
// when that movie or member cannot be read.
std::optional<PictureColours> OtherMoviePalette(const MovieSource& movie, std::int32_t id,
                                                std::string& reason);

// The colours of a CLUT chunk: 6 bytes an entry, 16-bit components of which
// the high byte counts, at most 256 entries.
std::vector<std::uint32_t> ClutColours(std::span<const std::uint8_t> clut);

// True when the member's record names a palette member its library does
// not hold (as a palette), so that only a chosen palette can build it.
bool NamesMissingPaletteMember(const RifxCast& cast, const BitmapMember& m);

// The palette value the member's picture is built with: its record's, or
// the movie's for a record without one (the ClutId of facts and pictures).
std::int16_t StoredPalette(const RifxCast& cast, const BitmapMember& m);

}  // namespace vexil::rifx
