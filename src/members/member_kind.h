// The kinds of cast member beyond bitmaps, sounds and palettes, in one
// table: the name listings and templates use, the type label of the cast,
// the file an export writes for it and the --kinds group that asks for it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vexil::members {

enum class MemberKind : std::uint8_t {
  Field,
  Button,
  Text,  // the Text Xtra
  RichText,
  Script,
  Flash,
  FlashComponent,
  VectorShape,
  Font,
  Shockwave3d,
  QuickTime,
  LinkedMovie,
  Picture,
  Ole,
  Shape,
  FilmLoop,
  Transition,
  OtherXtra,
};

// The --kinds groups of these members.
enum class KindGroup : std::uint8_t { Text, Scripts, Media, Shapes, FilmLoops, None };

struct KindRow {
  MemberKind kind;
  std::string_view name;  // "field", "text", "flash": {kind}, --json, --list
  KindGroup group;
  // The file written: "<stem>-<part>-NNNN<extension>"; no part, no file.
  std::string_view filePart;
  std::string_view extension;
};

std::span<const KindRow> MemberKinds();
const KindRow& RowOf(MemberKind kind);

// The kind of a Director 4 to 11 cast record type (an Xtra's by its name);
// nothing for bitmaps, sounds and palettes, and for types nobody has seen.
std::optional<MemberKind> KindOfCastType(std::uint32_t type, std::string_view xtraName);

}  // namespace vexil::members
