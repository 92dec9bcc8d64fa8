// An Apple partition map (hard disks, CD-ROMs, the HFS side of hybrid CDs):
// a driver descriptor ("ER") in block 0, then one "PM" entry per partition.
// Each Apple_HFS partition is handed on as a file of its own, to be read as
// an HFS volume.
#pragma once

#include <cstdint>
#include <span>

#include "container/container_form.h"

namespace vexil {

bool ProbeApplePartitionMap(std::span<const std::uint8_t> head, const MovieSource& source);

// One WrappedFile per HFS partition, its data the partition's bytes; the
// path is empty when there is one, the partition's name when there are more.
Unwrapped UnwrapApplePartitionMap(const MovieSource& source);

}  // namespace vexil
