// The imported file a Director 6-10 bitmap member keeps in its media chunk
// ("ediM"): the PNG, GIF or JPEG it was made from, beside its picture rows,
// or the JPEG that stands for a picture published without them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/viewer_document.h"
#include "rifxmovie/rifx_media.h"

namespace vexil {

struct KeptFile {
  rifx::MediaKind kind = rifx::MediaKind::None;
  std::vector<std::uint8_t> bytes;  // as stored
};

// The kept file of a position; nothing when the member keeps none (or is no
// member of a Director movie), and nothing with a reason when its chunk
// cannot be read.
std::optional<KeptFile> KeptFileOf(const ViewerDocument& doc, int position, std::string& reason);

}  // namespace vexil
