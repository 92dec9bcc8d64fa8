// StuffIt archives (".sit", the archive inside a ".sea"), classic and
// StuffIt 5. Their compression methods are many and large, so the archive is
// unpacked by the unar program when it is installed.
#pragma once

#include <cstdint>
#include <span>

#include "container/container_form.h"

namespace vexil {

bool ProbeStuffIt(std::span<const std::uint8_t> head, const MovieSource& source);

// Runs unar into a private temporary folder, reads back what it wrote (at
// most kStuffItExpansion times the archive's size, never beyond
// kBlockCeiling) and removes the folder. Without unar on PATH the problem is
// "install unar to open it".
Unwrapped UnwrapStuffIt(const MovieSource& source);

inline constexpr std::uint64_t kStuffItExpansion = 256;

}  // namespace vexil
