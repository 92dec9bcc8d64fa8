// The words the window uses for what the core names by its chunks and
// codes: "MP3 kept in the member" for a sound's ediM chunk, "direct colour"
// for a picture above 8 bits that has no palette. The exporter's listings
// keep the core's own words, which scripts read.
#pragma once

#include <QString>
#include <string>

#include "sound/sound_facts.h"

namespace vexil::shell {

// How the sound is kept and coded, in a few words.
QString SoundStorageWords(const SoundFacts& facts);

// The palette of a picture's facts as the window names it.
QString PaletteWords(const std::string& palette);

}  // namespace vexil::shell
