#include "macmovie/dib_picture.h"

namespace vexil {

std::int16_t MakeDIBPicture(ViewerDocument&, const std::string&, MessageSink&) { return 0; }

}  // namespace vexil
