// A member's file saved from the cast sheet: the bytes vexil-export writes
// for it (members::MemberFiles), under the name it gives it.
#pragma once

#include <QString>

#include "members/cast_member.h"

namespace vexil::shell {

// Writes the member's file whose extension `path` ends with (a text's .rtf
// beside its .txt), or its first file when none matches; false and why
// when the member has no file, it cannot be made, or it cannot be written.
bool SaveMemberFile(const members::CastMember& member, const QString& path, QString& problem);

// The Save dialog's filter of the member's files ("Text (*.txt);;RTF (*.rtf)").
QString MemberFileFilter(const members::CastMember& member);

}  // namespace vexil::shell
