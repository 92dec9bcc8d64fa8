#include "container/apple_single.h"
#include "container/binhex.h"
#include "container/container_form.h"
#include "container/mac_binary.h"
#include "container/stuffit.h"

namespace vexil {

std::span<const ContainerForm> ContainerForms() {
  static const ContainerForm kForms[] = {
      {"AppleSingle", ProbeAppleSingle, UnwrapAppleSingle},
      {"AppleDouble", ProbeAppleDouble, UnwrapAppleSingle},
      {"BinHex", ProbeBinHex, UnwrapBinHex},
      {"StuffIt archive", ProbeStuffIt, UnwrapStuffIt},
      {"MacBinary", ProbeMacBinary, UnwrapMacBinary},
  };
  return kForms;
}

}  // namespace vexil
