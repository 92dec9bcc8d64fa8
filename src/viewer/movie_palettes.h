// Every palette of the open movie, by position among its palettes: its own
// (CLUT resources and chunks, palette members) in the order the movie keeps
// them, then the built-in tables its pictures use, each once, in the order
// of the first picture that uses it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/viewer_document.h"

namespace vexil {

struct MoviePalette {
  std::string name;                    // the member's name, or what the palette is
  std::string source;                  // "CLUT 1", "member 1:3", "builtin -101 systemWin"
  std::vector<std::uint32_t> colours;  // 0xRRGGBB, pixel value 0 first
  std::string problem;                 // why its colours cannot be read
};

std::vector<MoviePalette> ReadMoviePalettes(const ViewerDocument& doc);

}  // namespace vexil
