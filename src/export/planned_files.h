// The files an export of one loaded movie would write, named as the run
// names them, for every kind the options ask for: pictures, sounds,
// palettes and the other members. A caller asks about the ones already
// there before it runs; the run then keeps or replaces them all alike.
#pragma once

#include <filesystem>
#include <vector>

#include "export/export_options.h"
#include "export/export_plan.h"

namespace vexil {

// In the order the run writes them, as outputDir / folder / name. The movie
// is opened on a document of its own, as the run opens it (palettes of the
// older movies are found by building pictures). Files kept as imported
// (ExportOptions::originals) are not listed.
std::vector<std::filesystem::path> PlanMovieFiles(const PlannedMovie& planned,
                                                  const ExportOptions& options);

}  // namespace vexil
