/*
 * Turns storage and encoding codes into phrases by exact comparison; a storage code with no phrase
 * of its own is passed through unchanged.
 */
#include "shell/people_words.h"

namespace vexil::shell {

QString SoundStorageWords(const SoundFacts& facts) {
  const QString encoding = QString::fromStdString(facts.encoding);
  const QString coded = encoding.isEmpty() ? QString() : QStringLiteral(", ") + encoding;
  // The encoding leads here instead of trailing after a comma: MP3 gives "MP3 kept in the member",
  // an empty one "a sound file kept in the member".
  if (facts.storage == "ediM")
    return QStringLiteral("%1 kept in the member")
        .arg(facts.encoding == "SWA" ? QStringLiteral("Shockwave Audio")
             : encoding.isEmpty()    ? QStringLiteral("a sound file")
                                     : encoding);
  if (facts.storage == "snd") return QStringLiteral("Mac sound record") + coded;
  if (facts.storage == "sndH+sndS") return QStringLiteral("Director sound") + coded;
  if (facts.storage == "linked") return QStringLiteral("a file linked to the movie") + coded;
  if (facts.storage == "none") return QStringLiteral("no sound data");
  return QString::fromStdString(facts.storage) + coded;
}

QString PaletteWords(const std::string& palette) {
  // Only this exact string is translated; an empty name reads "none".
  if (palette == "-(direct)") return QStringLiteral("direct colour");
  return QString::fromStdString(palette.empty() ? "none" : palette);
}

}  // namespace vexil::shell
