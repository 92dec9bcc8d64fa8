// Sound members of a Director 2/3 movie kept as a Macintosh resource fork:
// 'snd ' resources numbered 1024 + cast number, named by their resource
// names.
#pragma once

#include <optional>
#include <string>

#include "document/movie_source.h"
#include "sound/sound_member.h"

namespace vexil {

inline constexpr std::uint32_t kSoundCastIdOffset = 1024;

// The fork's sounds in cast number order, each with its record read.
// Nothing and a reason when the fork's header or map cannot be read.
std::optional<MovieSounds> ReadMacSounds(const MovieSource& source, std::string& reason);

}  // namespace vexil
