// The exporter's commands; each returns the process exit status.
#pragma once

#include <string>

namespace vexil::cli {

// Prints the bitmap index of a movie: 0 when loaded, 2 when not.
int ListMovie(const std::string& moviePath);

// Writes every bitmap of a movie as DIR/<name>-NNNN.bmp: 0 when all were
// written, 1 when some failed, 2 when the movie cannot be loaded.
int ExportMovie(const std::string& outDir, const std::string& moviePath);

}  // namespace vexil::cli
