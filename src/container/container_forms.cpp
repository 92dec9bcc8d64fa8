#include "container/apple_partition_map.h"
#include "container/container_form.h"
#include "container/diskcopy_image.h"
#include "container/hfs_volume_form.h"

namespace vexil {

std::span<const ContainerForm> ContainerForms() {
  static const ContainerForm kForms[] = {
      {"none", [](std::span<const std::uint8_t>, const MovieSource&) { return false; },
       [](const MovieSource&) { return Unwrapped{}; }},
      // Disk images, before any ISO 9660 probe: a hybrid CD carries both.
      {"Apple partition map", ProbeApplePartitionMap, UnwrapApplePartitionMap},
      {"DiskCopy 4.2 image", ProbeDiskCopyImage, UnwrapDiskCopyImage},
      {"HFS volume", ProbeHfsVolume, UnwrapHfsVolume},
  };
  return kForms;
}

}  // namespace vexil
