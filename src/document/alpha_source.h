// Where the alpha of a picture comes from. Only Director 6 and later keep
// alpha, and only where a member's flags say it counts.
#pragma once

#include <string_view>

namespace vexil {

enum class AlphaSource {
  None,   // opaque
  Alfa,   // the member's own ALFA chunk
  Plane,  // the A plane of its 32-bit rows
};

// The words listings and the JSON report use: "none", "alfa", "plane".
constexpr std::string_view AlphaSourceName(AlphaSource source) {
  switch (source) {
    case AlphaSource::Alfa:
      return "alfa";
    case AlphaSource::Plane:
      return "plane";
    case AlphaSource::None:
      break;
  }
  return "none";
}

}  // namespace vexil
