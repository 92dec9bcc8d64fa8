// File > Export All: the open movie's pictures written by the export
// library, the same files under the same names as `vexil-export -o FOLDER
// FILE` writes (with --movie PATH for a movie inside a container). The
// window calls an ExportEngine, so that tests can wrap or replace it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "document/bitmap_facts.h"
#include "document/viewer_document.h"
#include "export/export_options.h"
#include "export/export_results.h"
#include "shell/movie_ref.h"

namespace vexil::shell {

struct ExportJob {
  MovieRef movie;
  std::filesystem::path folder;  // made when missing
  PictureFormat format = PictureFormat::Bmp;
  // The open movie's bitmap positions: the progress bar's end.
  int pictures = 0;
  // Only these positions, increasing (Export Selected); empty for all.
  std::vector<int> positions = {};
  std::optional<Transparency> transparency = {};
  std::string names = {};  // the file-name template; empty for the usual names
  bool keepExisting = false;
  ExportKinds kinds = {};
};

// What a run did: the engine's totals, each movie's result in plan order,
// and the folder the pictures went to.
struct ExportReport {
  ExportSummary summary;
  std::vector<MovieResult> movies;
  std::filesystem::path folder;
  // The positions asked for by Export Selected; 0 for a whole movie.
  int selected = 0;
  // The kinds the run was asked for, which the summary speaks of.
  ExportKinds kinds = {};
};

// Pictures done of the total, called on the thread that runs the export.
using PictureProgress = std::function<void(int done, int total)>;
// Runs a whole export on a worker thread, never on the UI thread, and stops
// between pictures once a stop is requested.
using ExportEngine =
    std::function<ExportReport(const ExportJob&, const PictureProgress&, std::stop_token)>;

// Plans and runs the job with the export library, as vexil-export does.
ExportReport ExportWithLibrary(const ExportJob& job, const PictureProgress& progress,
                               std::stop_token stop);

// The summary as the person reads it at the end: the counts, then the
// reasons, a few at most.
std::string SummaryText(const ExportReport& report);

// True when something could not be read, built or written.
bool SomethingFailed(const ExportReport& report);

// The folder the job's files go to (the job's folder, or the movie's own
// folder below it for a movie inside a container) and every file of the
// kinds asked that it would write there, named as the exporter names them.
struct PlannedFiles {
  std::filesystem::path folder;
  std::vector<std::filesystem::path> files;
};
PlannedFiles PlannedFilesOf(const ExportJob& job);

// The stem the export plan gives a movie alone in its run ("movie" when its
// name gives none).
std::string MovieStem(const MovieRef& movie);
// The name vexil-export gives position `position` of the movie as a BMP
// ("<stem>-NNNN.bmp"), for Save As and pictures dragged out.
std::string PictureName(const MovieRef& movie, int position);
// The name Export All gives a picture with a file-name template and format
// (before any clash with another picture's name).
std::string TemplatedPictureName(const MovieRef& movie, const BitmapFacts& facts,
                                 const std::string& names, PictureFormat format);

}  // namespace vexil::shell
