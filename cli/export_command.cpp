#include "commands.h"

namespace vexil::cli {

int ExportMovie(const std::string&, const std::string&) { return 2; }

}  // namespace vexil::cli
