// Sound members of a Windows RMMP movie: "snd " chunks, each a u32 resource
// ID (1024 + cast number), a Pascal name padded to an even length, then a
// Macintosh 'snd ' record, big-endian inside the little-endian file.
#pragma once

#include <optional>
#include <string>

#include "document/movie_source.h"
#include "sound/sound_member.h"

namespace vexil {

std::optional<MovieSounds> ReadMmmSounds(const MovieSource& source, std::string& reason);

}  // namespace vexil
