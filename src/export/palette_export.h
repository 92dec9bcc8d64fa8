// Writes every palette of a loaded movie as <stem>-palette-NNNN.act and
// .gpl, by position among the movie's palettes.
#pragma once

#include <functional>
#include <stop_token>
#include <string>

#include "document/viewer_document.h"
#include "export/movie_output.h"

namespace vexil {

// False when the movie stops (an output fault that will repeat, a cancel).
bool ExportPalettes(const ViewerDocument& doc, const std::string& stem, MovieOutput& output,
                    MovieResult& result, std::stop_token stop, const std::function<void()>& onFile);

}  // namespace vexil
