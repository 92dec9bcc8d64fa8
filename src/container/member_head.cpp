#include "container/member_head.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "container/container_form.h"
#include "container/identify.h"
#include "container/projector_form.h"

namespace vexil {

bool MayHoldMovies(std::span<const std::uint8_t> head, std::uint64_t size) {
  if (IdentifyMovieBytes(head.first(std::min(head.size(), kIdentifyLength)), size) !=
      MovieFormat::None)
    return true;
  // A projector's bound files are found from its last bytes (an executable)
  // or from a map anywhere in it (a Macintosh data fork).
  if (MayBeProjector(head)) return true;
  // Some probes read past the first bytes (a disk image's volume header):
  // they read the head as the whole file.
  const MovieSource bytes = MovieSource::Memory(
      std::make_shared<const std::vector<std::uint8_t>>(head.begin(), head.end()));
  const std::span<const std::uint8_t> start = head.first(std::min(head.size(), kProbeLength));
  for (const ContainerForm& form : ContainerForms())
    if (form.probe(start, bytes)) return true;
  return false;
}

}  // namespace vexil
