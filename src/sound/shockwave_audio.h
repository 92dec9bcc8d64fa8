// Sounds kept as MPEG audio: Shockwave Audio inside a 'snd ' record (a Mac
// sound header giving the decoded shape, a count of leading frames to drop,
// then MPEG audio), Shockwave Audio files (a "MACR" header, then MPEG audio)
// and plain MP3 files, the last two as a member's "ediM" media.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "sound/sound_facts.h"

namespace vexil {

// True when a 'snd ' record is Shockwave Audio: an extended 16-bit header
// whose bytes after it cannot hold its frames but begin, after the skip
// word, with MPEG audio.
bool IsShockwaveAudioRecord(std::span<const std::uint8_t> record);

// Decodes, drops the leading frames and keeps the header's frame count;
// refused when the stream decodes to fewer. What it may decode to is bounded
// by `storedBytes`, the bytes the movie keeps it in (the record's own size
// when not given; fewer for a deflated chunk).
DecodedSound DecodeShockwaveAudioRecord(std::span<const std::uint8_t> record,
                                        std::optional<std::uint64_t> storedBytes = {});

// A member's media: a Shockwave Audio file or an MP3 file, told apart by
// their bytes; decoded whole (less a Shockwave Audio file's leading frames),
// bounded as a record is.
DecodedSound DecodeMediaSound(std::span<const std::uint8_t> media,
                              std::optional<std::uint64_t> storedBytes = {});

}  // namespace vexil
