/*
 * Keeps one table row per member kind and translates cast record types into kinds. The enum value
 * is the index into the table, which lets RowOf look a row up directly; a compile-time check holds
 * the two orders together. KindOfCastType works from the record's type number and, for Xtras, from
 * the name.
 */
#include "members/member_kind.h"

#include <array>

namespace vexil::members {

namespace {

using enum MemberKind;

// Rows stand in the order of the enum. A new kind needs its row at the same position, and an empty
// file part means that no file is written for it.
constexpr std::array kRows{
    KindRow{Field, "field", KindGroup::Text, "text", ".txt"},
    KindRow{Button, "button", KindGroup::Text, "text", ".txt"},
    KindRow{Text, "text", KindGroup::Text, "text", ".txt"},
    KindRow{RichText, "richText", KindGroup::Text, "text", ".txt"},
    KindRow{Script, "script", KindGroup::Scripts, "script", ".ls"},
    KindRow{Flash, "flash", KindGroup::Media, "flash", ".swf"},
    KindRow{FlashComponent, "flashComponent", KindGroup::Media, "flash", ".swf"},
    KindRow{VectorShape, "vectorShape", KindGroup::Media, "flash", ".swf"},
    KindRow{Font, "font", KindGroup::Media, "font", ".pfr"},
    KindRow{Shockwave3d, "shockwave3d", KindGroup::Media, "3d", ".w3d"},
    KindRow{QuickTime, "quickTimeMedia", KindGroup::Media, "", ""},
    KindRow{LinkedMovie, "movie", KindGroup::Media, "", ""},
    KindRow{Picture, "pict", KindGroup::Media, "pict", ".pict"},
    KindRow{Ole, "ole", KindGroup::Media, "ole", ".ole"},
    KindRow{Shape, "shape", KindGroup::Shapes, "shape", ".svg"},
    KindRow{FilmLoop, "filmLoop", KindGroup::FilmLoops, "", ""},
    KindRow{Transition, "transition", KindGroup::None, "", ""},
    KindRow{OtherXtra, "xtra", KindGroup::None, "", ""},
};

// Stops the build when a row is out of place; Script, for example, must be row 4. It walks the
// rows and not the enum, so a kind added at the enum's end needs its row added by hand.
static_assert([] {
  for (std::size_t i = 0; i < kRows.size(); ++i)
    if (static_cast<std::size_t>(kRows[i].kind) != i) return false;
  return true;
}());

}  // namespace

std::span<const KindRow> MemberKinds() {
  return kRows;
}

const KindRow& RowOf(MemberKind kind) {
  return kRows[static_cast<std::size_t>(kind)];
}

std::optional<MemberKind> KindOfCastType(std::uint32_t type, std::string_view xtra) {
  switch (type) {
    case 2:
      return FilmLoop;
    case 3:
      return Field;
    case 5:
      return Picture;
    case 7:
      return Button;
    case 8:
      return Shape;
    case 9:
      return LinkedMovie;
    case 11:
      return Script;
    case 12:
      return RichText;
    case 13:
      return Ole;
    case 14:
      return Transition;
    // Type 15 covers all Xtras, so the name has to decide after the switch. The comparison is
    // exact, including case.
    case 15:
      break;
    default:
      return std::nullopt;
  }
  if (xtra == "text") return Text;
  if (xtra == "flash") return Flash;
  if (xtra == "flashComponent") return FlashComponent;
  if (xtra == "vectorShape") return VectorShape;
  if (xtra == "font") return Font;
  if (xtra == "shockwave3d") return Shockwave3d;
  if (xtra == "quickTimeMedia") return QuickTime;
  // An Xtra with an unlisted name still counts as a member, unlike an unlisted type number, which
  // gives nothing.
  return OtherXtra;
}

}  // namespace vexil::members
