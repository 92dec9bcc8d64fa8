// Exports every picture of one planned movie.
#pragma once

#include <functional>
#include <stop_token>

#include "export/export_options.h"
#include "export/export_plan.h"
#include "export/export_results.h"

namespace vexil {

// Loads the movie, builds each position in turn and writes it. onPicture is
// called after each position; a stop request ends the movie between
// pictures. An output fault that will repeat ends it after its first report.
MovieResult ExportMovie(const PlannedMovie& planned, const ExportOptions& options,
                        std::stop_token stop, const std::function<void()>& onPicture);

}  // namespace vexil
