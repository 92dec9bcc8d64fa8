/*
 * Builds the multi-line description of one sound by filling a two-line template from its row and
 * facts, then appending a loop line, one line per cue, and the link, problem and no-device lines
 * that apply.
 */
#include "shell/sound_facts_text.h"

#include "shell/people_words.h"

namespace vexil::shell {

namespace {

QString Text(const std::string& value) {
  return QString::fromStdString(value);
}

}  // namespace

QString SoundLoopText(const SoundFacts& f) {
  if (!f.loops) return QStringLiteral("no");
  // Needs an end past the start: 100 and 500 give "100-500", while 0 and 0 fall through to
  // "whole".
  if (f.loopEnd > f.loopStart) return QStringLiteral("%1-%2").arg(f.loopStart).arg(f.loopEnd);
  return QStringLiteral("whole");
}

QString SoundFactsText(const SoundRow& row, bool canPlay) {
  const SoundFacts& f = row.facts;
  // Each arg() fills the lowest-numbered marker left, so the calls must stay in marker order; 1.5
  // seconds prints as "1.500".
  QString text = QStringLiteral(
                     "Sound %1, member %2:%3 %4\n%5, %6 Hz as stored (%7 written), "
                     "%8 ch, %9 bits, %10 frames, %11 s")
                     .arg(row.position)
                     .arg(row.library)
                     .arg(row.member)
                     .arg(Text(row.name))
                     .arg(SoundStorageWords(f))
                     .arg(f.storedRate, 0, 'f', 3)
                     .arg(f.writtenRate)
                     .arg(f.channels)
                     .arg(f.bits)
                     .arg(f.frames)
                     .arg(f.seconds(), 0, 'f', 3);
  text += QStringLiteral("\nloop: %1").arg(SoundLoopText(f));
  for (const CuePoint& cue : f.cues)
    text += QStringLiteral("\ncue %1 ms %2").arg(cue.milliseconds).arg(Text(cue.name));
  // Optional lines bring their own leading break, so an absent one leaves no blank line.
  if (!f.linkedPath.empty()) text += QStringLiteral("\nlinked: ") + Text(f.linkedPath);
  if (!f.problem.empty()) text += QStringLiteral("\n") + Text(f.problem);
  if (!canPlay) text += QStringLiteral("\nNo audio device: this sound cannot be played here.");
  return text;
}

}  // namespace vexil::shell
