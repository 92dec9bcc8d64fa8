#include "macmovie/resource_index.h"

namespace vexil {

std::int16_t LoadResFile(ViewerDocument&, const std::string&, MessageSink&) { return 0; }

}  // namespace vexil
