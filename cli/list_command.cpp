#include "commands.h"

namespace vexil::cli {

int ListMovie(const std::string&) { return 2; }

}  // namespace vexil::cli
