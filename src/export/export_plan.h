// The movies of a run, found from its inputs, each with the place its
// pictures go. Made before any movie is exported, in input order, so that
// names are the same whatever the number of workers.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "container/find_movies.h"
#include "export/export_options.h"

namespace vexil {

struct PlannedMovie {
  // The movie as messages name it (see MovieResult::label).
  std::string label;
  // The input file that holds it.
  std::string filePath;
  // The movie; absent when the input gave none, with the reason in failure.
  std::optional<FoundMovie> movie;
  std::string failure;
  // Its pictures: outputDir / folder / stem-NNNN.ext.
  std::filesystem::path folder;
  std::string stem;
  // Said about the plan itself: a stem changed to keep names apart.
  std::vector<std::string> notices;
  // Doubts about the file that hold it (a checksum that disagrees), given
  // with its first movie only.
  std::vector<std::string> warnings;
};

// A file inside an input that is no movie but is named when the input's
// contents are listed (a projector's Xtras).
struct PlannedOther {
  std::string filePath;  // the input file
  OtherFile file;
};

struct ExportPlan {
  std::vector<PlannedMovie> movies;
  std::vector<PlannedOther> others;
};

// One input that is a movie (bare or wrapped) keeps the names of old:
// <stem>-NNNN in the output folder. Every other movie has a folder of its
// own, so that no two movies share one: a movie inside a container goes to
// the folder of its path inside it (<path inside>/<stem>-NNNN); with several
// inputs, or a folder, each movie's path is mirrored under the output folder
// (<path>/<stem>-NNNN) — for a file input its path as given, less any root
// and '..'; for a searched folder the folder's own name and the path below
// it; a container's path, then the path inside it. Files of a searched
// folder that hold no movie are passed over.
//
// find lists the movies of one file (FindMovies unless a caller, such as a
// test, gives its own).
using MovieFinder = std::function<FoundMovies(const std::string& path)>;
ExportPlan PlanExport(
    const std::vector<std::string>& inputs, const ExportOptions& options,
    const MovieFinder& find = [](const std::string& path) { return FindMovies(path); });

}  // namespace vexil
