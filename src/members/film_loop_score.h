// The score of a film loop ("SCVW"): which members each frame shows, in
// which channel. Director 4/5 keep the frame data at the start (u32 end,
// u32 20, u32 frame count, u16 version, u16 sprite record size, u16
// channels); Director 6 on put it as entry 0 of a table (u32 total, -3,
// 12, entry count n, n + 1, size sum, n + 1 offsets). Each frame is a u16
// length (itself included) and changes to one channel buffer (u16 size,
// u16 offset, the bytes).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "members/cast_member.h"

namespace vexil::members {

// The frames walked into `loop` (its rect and flags are the record's, set
// by the caller). Nothing and a reason when a header, frame or change runs
// outside the data.
bool ReadFilmLoopScore(std::span<const std::uint8_t> data, FilmLoopFacts& loop,
                       std::string& reason);

// The film loop record of a Director 4 to 10 cast (rect top, left, bottom,
// right; u32 flags).
bool ReadFilmLoopRecord(std::span<const std::uint8_t> specific, FilmLoopFacts& loop,
                        std::string& reason);

}  // namespace vexil::members
