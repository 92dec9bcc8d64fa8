// A sound member saved as a WAV file, as Export All writes it, from the
// right-button menu of the sound lists.
#pragma once

#include <QString>

#include "sound/sound_member.h"

class QWidget;

namespace vexil::shell {

// Writes the decoded sound to `path`; false and why when it cannot be
// decoded or written.
bool SaveSoundAsWav(const SoundMember& member, const QString& path, QString& problem);

// Asks where (offering `suggested`), saves, and says how it went in a box;
// nothing happens when the person cancels.
void SaveSoundWithDialog(QWidget* parent, const SoundMember& member, const QString& suggested);

}  // namespace vexil::shell
