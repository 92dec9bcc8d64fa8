#include "bmp/save_bitmap.h"

namespace vexil {

std::int16_t SaveBitmap(const ViewerDocument&, const std::string&) { return 0; }

}  // namespace vexil
