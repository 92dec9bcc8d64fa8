// The kinds the cast sheet lists, one row each.
#include "shell/cast_sheet.h"
#include "shell/palette_sheet.h"
#include "shell/picture_sheet.h"
#include "shell/sound_sheet.h"

namespace vexil::shell {

const std::vector<SheetKind>& SheetKinds() {
  static const std::vector<SheetKind> kinds = {
      {QStringLiteral("Pictures"), [](OpenMovie& movie) { return new PictureSheet(movie); }},
      {QStringLiteral("Sounds"), [](OpenMovie& movie) { return new SoundSheet(movie); }},
      {QStringLiteral("Palettes"), [](OpenMovie& movie) { return new PaletteSheet(movie); }},
  };
  return kinds;
}

}  // namespace vexil::shell
