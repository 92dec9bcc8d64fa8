// A DiskCopy 4.2 image (Macintosh floppy disks): an 84-byte header, then the
// disk's sectors, then their tags. The disk is handed on as a file of its
// own, to be read as the volume it holds.
#pragma once

#include <cstdint>
#include <span>

#include "container/container_form.h"

namespace vexil {

inline constexpr std::uint64_t kDiskCopyHeaderLength = 84;

bool ProbeDiskCopyImage(std::span<const std::uint8_t> head, const MovieSource& source);

// The disk as one WrappedFile with an empty path. A data checksum that does
// not match is reported as a problem but the disk is still handed on: the
// volume's own checks decide what can be read, and a person keeps whatever
// a damaged disk still holds.
Unwrapped UnwrapDiskCopyImage(const MovieSource& source);

// The checksum DiskCopy keeps of the disk's sectors: each big-endian 16-bit
// word added, the sum rotated right by one bit after every word.
std::uint32_t DiskCopyChecksum(std::uint32_t sum, std::span<const std::uint8_t> bytes);

}  // namespace vexil
