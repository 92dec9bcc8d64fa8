// File > Export All: the seam between the viewer's dialog and whatever writes
// the files. The viewer calls an ExportEngine; FallbackExportEngine is the
// plain loop this viewer ships with (BMP only, the exporter's names), to be
// replaced by the export library's engine where one is linked.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "shell/movie_ref.h"

namespace vexil::shell {

enum class ImageKind { Bmp, Png };

struct ExportJob {
  MovieRef movie;
  std::string folder;  // created when missing
  ImageKind kind = ImageKind::Bmp;
};

struct ExportSummary {
  int total = 0;    // bitmap positions of the movie
  int written = 0;  // files written
  int failed = 0;   // positions that could not be built or saved
  bool cancelled = false;
  // Why the movie could not be loaded, or why a position failed, one line each.
  std::vector<std::string> problems;
};

// Called after each position, from the thread that runs the export.
using ExportProgress = std::function<void(int done, int total)>;
// Runs a whole export; checks `cancel` between positions and stops when it
// is set. Called on a worker thread, never on the UI thread.
using ExportRunner = std::function<ExportSummary(
    const ExportJob& job, const ExportProgress& progress, const std::atomic<bool>& cancel)>;

struct ExportEngine {
  ExportRunner run;
  std::vector<ImageKind> kinds;  // what it can write, the first the default
};

// "<stem>-NNNN.bmp": the exporter's name for a position.
std::string ExportFileName(const std::string& stem, int position, ImageKind kind = ImageKind::Bmp);
// The stem the exporter names files after: the movie file's name without its
// extension.
std::string ExportStem(const MovieRef& movie);

// Builds every position in a document of its own and saves it with
// SaveBitmap, as vexil-export -o does.
ExportEngine FallbackExportEngine();

// The summary as the person reads it at the end.
std::string SummaryText(const ExportSummary& summary, const std::string& folder);

}  // namespace vexil::shell
