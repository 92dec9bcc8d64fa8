#include "container/container_form.h"

namespace vexil {

std::span<const ContainerForm> ContainerForms() {
  static const ContainerForm kForms[] = {
      {"none", [](std::span<const std::uint8_t>, const MovieSource&) { return false; },
       [](const MovieSource&) { return Unwrapped{}; }},
  };
  return kForms;
}

}  // namespace vexil
