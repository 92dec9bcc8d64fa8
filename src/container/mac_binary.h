// MacBinary I, II and III: a 128-byte header naming a Macintosh file and the
// lengths of its two forks, then each fork padded to 128 bytes.
#pragma once

#include <cstdint>
#include <span>

#include "container/container_form.h"

namespace vexil {

// II and III by the header CRC; I (no CRC) only when the forks fill the
// padded layout exactly. A header that claims II/III but fails its CRC is
// taken too, so that unwrapping can say the file is damaged.
bool ProbeMacBinary(std::span<const std::uint8_t> head, const MovieSource& source);

// One file with no path of its own (its name is the container's): the data
// fork and, when it holds bytes, the resource fork, both as pieces of source.
Unwrapped UnwrapMacBinary(const MovieSource& source);

}  // namespace vexil
