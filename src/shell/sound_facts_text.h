// What the viewer says of one sound member: its place, storage, rate, size,
// loop and cues, and why it cannot be played where that is so. The Sounds
// panel and the cast sheet's sound cells say it the same way.
#pragma once

#include <QString>

#include "viewer/movie_sounds.h"

namespace vexil::shell {

// "whole", "no" or the looped frames "start-end".
QString SoundLoopText(const SoundFacts& facts);

// `canPlay` false adds that this machine has no audio output.
QString SoundFactsText(const SoundRow& row, bool canPlay);

}  // namespace vexil::shell
