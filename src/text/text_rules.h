// Which character set a movie's texts are in: the movie cannot say, so the
// rules below decide from what it does say (its config's platform, its
// version, the names in its font map), and the person's --encoding
// overrides them all.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "text/text_encoding.h"

namespace vexil::text {

struct MovieTextFacts {
  // The config's platform word: 1 Macintosh, 2 Windows, else unknown.
  int platform = 1;
  bool version11OrLater = false;
  // The font map names Japanese fonts (IsJapaneseFontName).
  bool japaneseFonts = false;
};

// Shift-JIS where the fonts are Japanese; from version 11 UTF-8 (falling
// back to Shift-JIS or Mac Roman); else Windows-1252 for platform 2 and Mac
// Roman for the rest. `chosen` wins when given.
TextEncoding EncodingFor(const MovieTextFacts& facts, const std::optional<TextEncoding>& chosen);

// A font name whose bytes go beyond ASCII, read as Shift-JIS without fault,
// and hold kana, kanji or full-width forms.
bool IsJapaneseFontName(std::span<const std::uint8_t> name);

// Whether any of the names is.
bool AnyJapaneseFontName(const std::vector<std::vector<std::uint8_t>>& names);

}  // namespace vexil::text
