/*
 * Holds the named palettes in one constant table and derives the list, the lookup and the message
 * text from it.
 */
#include "palettes/builtin_palettes.h"

#include <array>
#include <string>

namespace vexil {

namespace {

// A name added here also needs a branch in WriteBuiltIn, which draws names it does not know as the
// 256-colour system table.
constexpr std::array<BuiltInPalette, 4> kBuiltIn{{
    {"system", "the Macintosh system palette (two or sixteen colours for shallower pictures)"},
    {"grey", "a grey ramp from white to black"},
    {"mono", "white and black in the movie's order, every other entry black"},
    {"16", "the fixed sixteen colours, every other entry black"},
}};

}  // namespace

std::span<const BuiltInPalette> BuiltInPalettes() {
  return kBuiltIn;
}

const BuiltInPalette* FindBuiltInPalette(std::string_view name) {
  for (const BuiltInPalette& palette : kBuiltIn)
    if (palette.name == name) return &palette;
  return nullptr;
}

std::string_view BuiltInPaletteNameList() {
  // Built on the first call and kept, so the returned view stays valid.
  static const std::string list = [] {
    std::string names;
    for (const BuiltInPalette& palette : kBuiltIn) {
      if (!names.empty()) names += ", ";
      names += palette.name;
    }
    return names;
  }();
  return list;
}

}  // namespace vexil
