// What the viewer says of one cast member beyond pictures, sounds and
// palettes: where it stands, what it keeps and in which character set, the
// fonts its text names, and the facts of a shape, a film loop, a linked
// file or media kept as stored. The sheet's cells and its facts say it the
// same way.
#pragma once

#include <QString>

#include "members/cast_member.h"

namespace vexil::shell {

// "1:26  Title (field)": library and member, name, kind.
QString MemberLabel(const members::CastMember& member);

// One fact a line.
QString MemberFactsText(const members::CastMember& member);

// The font names the member's text uses or its font table lists, each
// once, in the order they first appear.
QStringList MemberFontNames(const members::CastMember& member);

}  // namespace vexil::shell
