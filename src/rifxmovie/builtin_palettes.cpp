#include "rifxmovie/builtin_palettes.h"

namespace vexil::rifx {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

template <typename Match>
const BuiltinPalette* FindAtDepth(int depth, Match match) {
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

const BuiltinPalette* FindBuiltinPalette(std::string_view name, int depth) {
  if (SameIgnoringCase(name, "system")) name = "systemMac";
  if (SameIgnoringCase(name, "grey") || SameIgnoringCase(name, "gray")) name = "grayscale";
  return FindAtDepth(depth,
                     [name](const BuiltinPalette& p) { return SameIgnoringCase(p.name, name); });
}

}  // namespace vexil::rifx
