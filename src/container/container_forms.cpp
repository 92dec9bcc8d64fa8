#include "container/apple_partition_map.h"
#include "container/apple_single.h"
#include "container/archive_forms.h"
#include "container/binhex.h"
#include "container/container_form.h"
#include "container/diskcopy_image.h"
#include "container/hfs_volume_form.h"
#include "container/iso9660_form.h"
#include "container/mac_binary.h"
#include "container/projector_form.h"
#include "container/stuffit.h"

namespace vexil {

std::span<const ContainerForm> ContainerForms() {
  static const ContainerForm kForms[] = {
      {"AppleSingle", ProbeAppleSingle, UnwrapAppleSingle},
      {"AppleDouble", ProbeAppleDouble, UnwrapAppleSingle},
      {"BinHex", ProbeBinHex, UnwrapBinHex},
      {"StuffIt archive", ProbeStuffIt, UnwrapStuffIt},
      {"Windows projector", ProbeWindowsProjector, UnwrapWindowsProjector},
      {"Macintosh projector", ProbeMacProjector, UnwrapMacProjector},
      {"MacBinary", ProbeMacBinary, UnwrapMacBinary},
      // Disk images, before any ISO 9660 probe: a hybrid CD carries both.
      {"Apple partition map", ProbeApplePartitionMap, UnwrapApplePartitionMap},
      {"DiskCopy 4.2 image", ProbeDiskCopyImage, UnwrapDiskCopyImage},
      {"HFS volume", ProbeHfsVolume, UnwrapHfsVolume},
      // After the disk images: a hybrid CD also carries an HFS volume.
      Iso9660Form(),
      ZipForm(),
  };
  return kForms;
}

}  // namespace vexil
