// Sound members of Director 4 to 12 movies and casts: where their chunks
// are (the KEY* children of their cast record, found by tag), and the
// movie's sounds with those chunks read.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "document/movie_source.h"
#include "sound/sound_member.h"

namespace vexil::rifx {

struct RifxCast;

struct RifxSound {
  int library = 0;  // index into RifxCast::libraries
  std::uint16_t member = 0;
  std::string name;
  std::string linkedPath;
  // Bit 0x10 of the info's flags word: the sound does not loop.
  bool noLoop = false;
  std::optional<std::uint32_t> snd, sndH, sndS, cupt, ediM;
  // Why the member cannot be read (its cast record is damaged), when it
  // cannot: it is then listed with the reason, never dropped.
  std::string problem;
};

// A sound member whose record cannot be read, known as a sound by the
// chunks its owner links give it.
RifxSound DamagedSoundMember(int library, std::uint16_t member, std::string problem);

// The sound member of a cast record: child(tag) gives its owned chunk of
// that tag, info is the record's info.
RifxSound SoundMemberOf(int library, std::uint16_t member, std::string name, std::string linkedPath,
                        std::span<const std::uint8_t> info,
                        const std::function<std::optional<std::uint32_t>(std::uint32_t)>& child);

// The sounds of a cast already read, their chunks read from each library's
// file. Linked files are looked for beside the movie at `movie`.
MovieSounds ReadCastSounds(const RifxCast& cast, const MovieSource& movie);

// Reads the chunk table and cast of the movie and then its sounds. Nothing
// and a reason when the movie's own index cannot be read.
std::optional<MovieSounds> ReadRifxSounds(const MovieSource& source, std::string& reason);

}  // namespace vexil::rifx
