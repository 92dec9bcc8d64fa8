// Runs a planned export on worker threads: movies in parallel, the pictures
// of each movie in turn, so memory stays at one picture per worker. Callers
// (the command line, the viewer's Export All dialog) run it on a thread of
// their own, watch its progress, cancel it through the stop token, and read
// the summary at the end.
#pragma once

#include <functional>
#include <stop_token>
#include <string>

#include "export/export_options.h"
#include "export/export_plan.h"
#include "export/export_results.h"

namespace vexil {

struct ExportProgress {
  int moviesDone = 0;
  int moviesTotal = 0;
  int picturesDone = 0;
  // The label of a movie being exported now (the latest started).
  std::string currentMovie;
};

// Called from the workers, one call at a time; keep them short.
struct ExportCallbacks {
  std::function<void(const ExportProgress&)> onProgress;
  // Each movie's result, in plan order whatever order the workers finish
  // in, so that reports read the same for any number of workers.
  std::function<void(const MovieResult&)> onMovie;
};

ExportSummary RunExport(const ExportPlan& plan, const ExportOptions& options,
                        const ExportCallbacks& callbacks, std::stop_token stop = {});

// The number of workers for a jobs option: 0 is one per hardware thread;
// never more than there are movies.
unsigned WorkerCount(unsigned jobs, std::size_t movies);

}  // namespace vexil
