// Writes a file whole or not at all, with one write: the bytes go to a file
// without a name in the target's folder, which is given the target's name
// only when complete (so an interrupted run leaves nothing behind). Where
// the system cannot make such files, or the target exists already, a
// uniquely named file beside the target is renamed over it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace vexil {

// 0 on success, else the system's error number.
int WriteWholeFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

}  // namespace vexil
