#include "riffmovie/riff_index.h"

namespace vexil {

std::int16_t LoadMMMFile(ViewerDocument&, const std::string&, MessageSink&) { return 0; }

}  // namespace vexil
