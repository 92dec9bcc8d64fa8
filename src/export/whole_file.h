// Writes a file whole or not at all, with one write. A file that fails part
// way is removed; where the target exists already, a uniquely named file
// beside it is renamed over it, so the old file stays until the new one is
// whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace vexil {

// When a new file comes by its name.
enum class FileNaming {
  // Only once it is whole: the bytes go to a file without a name in the
  // target's folder, so even a process ended mid-write by a signal leaves
  // nothing behind.
  WhenWhole,
  // At once, by creating the target itself: two steps less for the system
  // per file. For callers that no signal ends in the middle of a write.
  AtOnce,
};

// 0 on success, else the system's error number.
int WriteWholeFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                   FileNaming naming = FileNaming::WhenWhole);

// The same for the file `name` in the folder open as the descriptor
// `folder`, which no later change of the path can move; shown is its whole
// path, for the cleanup of files in flight.
int WriteWholeFileIn(int folder, const std::string& name, const std::filesystem::path& shown,
                     std::span<const std::uint8_t> bytes,
                     FileNaming naming = FileNaming::WhenWhole);

}  // namespace vexil
