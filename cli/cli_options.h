// What the command line asked for, once parsed.
#pragma once

#include <string>
#include <vector>

#include "export/export_options.h"

namespace vexil::cli {

struct CliOptions {
  std::vector<std::string> inputs;
  bool list = false;
  bool json = false;
  bool quiet = false;
  bool verbose = false;
  // --index: every member of every movie as CSV, written beside the run.
  std::string index;
  ExportOptions exportOptions;
};

// --list: a table per movie; 0 when every input loaded, 2 otherwise.
int ListMovies(const CliOptions& options);
// --json: one JSON document on standard output; status as for --list.
int ReportJson(const CliOptions& options);
// -o DIR: every picture written; the status of ExitStatusOf.
int ExportMovies(const CliOptions& options);

}  // namespace vexil::cli
