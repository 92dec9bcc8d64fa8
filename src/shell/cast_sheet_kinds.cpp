// The kinds the cast sheet lists, one row each.
#include "shell/cast_sheet.h"
#include "shell/member_sheet.h"
#include "shell/palette_sheet.h"
#include "shell/picture_sheet.h"
#include "shell/sound_sheet.h"

namespace vexil::shell {

namespace {

using members::KindGroup;

// A page of the members of these groups.
SheetKind MemberKind(const QString& label, std::vector<KindGroup> groups, const QString& nothing) {
  return {label, [label, groups, nothing](OpenMovie& movie) {
            auto* page = new MemberSheet(movie, groups, nothing);
            page->setObjectName(QStringLiteral("memberSheet") + label);
            return page;
          }};
}

}  // namespace

const std::vector<SheetKind>& SheetKinds() {
  static const std::vector<SheetKind> kinds = {
      {QStringLiteral("Pictures"), [](OpenMovie& movie) { return new PictureSheet(movie); }},
      {QStringLiteral("Sounds"), [](OpenMovie& movie) { return new SoundSheet(movie); }},
      {QStringLiteral("Palettes"), [](OpenMovie& movie) { return new PaletteSheet(movie); }},
      MemberKind(QStringLiteral("Text"), {KindGroup::Text},
                 QStringLiteral("The movie has no fields, buttons or text members.")),
      MemberKind(QStringLiteral("Scripts"), {KindGroup::Scripts},
                 QStringLiteral("The movie has no scripts.")),
      // Film loops and the members nothing is decoded of are listed with
      // the media: each shows its facts, and none is a picture or a text.
      MemberKind(QStringLiteral("Media"), {KindGroup::Media, KindGroup::FilmLoops, KindGroup::None},
                 QStringLiteral("The movie has no Flash, font, 3D, PICT, OLE, QuickTime, "
                                "linked movie or film loop members.")),
      MemberKind(QStringLiteral("Shapes"), {KindGroup::Shapes},
                 QStringLiteral("The movie has no shapes.")),
  };
  return kinds;
}

}  // namespace vexil::shell
