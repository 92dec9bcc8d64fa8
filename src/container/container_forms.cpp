#include "container/archive_forms.h"
#include "container/container_form.h"

namespace vexil {

std::span<const ContainerForm> ContainerForms() {
  static const ContainerForm kForms[] = {
      {"none", [](std::span<const std::uint8_t>, const MovieSource&) { return false; },
       [](const MovieSource&) { return Unwrapped{}; }},
      // After the disk images: a hybrid CD also carries an HFS volume.
      Iso9660Form(),
      ZipForm(),
  };
  return kForms;
}

}  // namespace vexil
