// Whether a file inside a container is worth decoding, told from its first
// bytes alone: a disc's videos and sounds are passed over unread.
#pragma once

#include <cstdint>
#include <span>

namespace vexil {

// True when head, the first bytes of a file of size bytes, could start a
// movie or any container form.
bool MayHoldMovies(std::span<const std::uint8_t> head, std::uint64_t size);

}  // namespace vexil
