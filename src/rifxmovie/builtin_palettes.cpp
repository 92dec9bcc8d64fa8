/*
 * Looks up palettes in the built-in list by stored number or by name. Both lookups share one
 * search that differs only in its match test, while the name query ignores depth.
 */
#include "rifxmovie/builtin_palettes.h"

#include "document/ascii_case.h"

namespace vexil::rifx {

namespace {

template <typename Match>
const BuiltinPalette* FindAtDepth(int depth, Match match) {
  // Kept as a fallback while the search goes on for the exact depth. A palette with only a 4-bit
  // table, asked for at 8, gives null.
  const BuiltinPalette* eightBit = nullptr;
  for (const BuiltinPalette& p : BuiltinPalettes()) {
    if (!match(p)) continue;
    if (p.depth == depth) return &p;
    if (p.depth == 8) eightBit = &p;
  }
  return eightBit;
}

}  // namespace

const BuiltinPalette* FindBuiltinPalette(std::int16_t stored, int depth) {
  return FindAtDepth(depth, [stored](const BuiltinPalette& p) { return p.stored == stored; });
}

std::string_view BuiltinPaletteName(std::int16_t stored) {
  for (const BuiltinPalette& p : BuiltinPalettes())
    if (p.stored == stored) return p.name;
  return {};
}

const BuiltinPalette* FindBuiltinPalette(std::string_view name, int depth) {
  if (SameIgnoringAsciiCase(name, "system")) name = "systemMac";
  if (SameIgnoringAsciiCase(name, "grey") || SameIgnoringAsciiCase(name, "gray"))
    name = "grayscale";
  return FindAtDepth(
      depth, [name](const BuiltinPalette& p) { return SameIgnoringAsciiCase(p.name, name); });
}

}  // namespace vexil::rifx
