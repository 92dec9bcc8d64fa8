// A linked sound's file found beside the movie, on disk or inside the
// movie's container (WAV, AIFF and the other
// forms libsndfile reads), as WAV samples of its own depth: 8-bit files stay
// 8-bit unsigned, anything else becomes 16-bit.
#pragma once

#include <string>

#include "document/movie_source.h"
#include "sound/sound_facts.h"

namespace vexil {

// Reads the file into out (samples and shape); false with out.facts.problem
// set when libsndfile cannot read it. path names it for people.
bool ReadLinkedSoundFile(const MovieSource& file, const std::string& path, DecodedSound& out);

}  // namespace vexil
