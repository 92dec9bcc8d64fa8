// One sound member of a movie as a reader finds it, with its stored parts
// read, and the sounds of a whole movie in position order (ascending cast
// library and member number).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/movie_source.h"
#include "sound/sound_facts.h"
#include "sound/sound_parts.h"

namespace vexil {

struct SoundMember {
  int library = 1;  // counted from 1
  std::uint16_t member = 0;
  std::string name;  // as stored (Mac Roman or the system's code page)
  // The member's own looping flag, where its kind of movie has one; without
  // it, a sound loops when its header has loop bounds.
  std::optional<bool> loops;
  // A linked sound: the path as stored, and where it was found beside the
  // movie (empty when it is not there) with its bytes.
  std::string linkedPath;
  std::string linkedFile;
  MovieSource linkedSource;
  // Why the member's data could not be read, when it could not.
  std::string problem;
  SoundParts parts;
};

struct MovieSounds {
  std::vector<SoundMember> sounds;
  // Problems that do not end the listing (a cast file not beside the movie).
  std::vector<std::string> warnings;
  // Why sound members may be missing from the list, when the list itself is
  // damaged: a fault, as a damaged bitmap is, not a warning.
  std::string problem;
};

// The member's sound: its parts decoded, with the member's own looping flag
// and linked path laid over the header's facts; a linked file found beside
// the movie is read as the sound.
DecodedSound DecodeMember(const SoundMember& member);

}  // namespace vexil
