/*
 * Plans and runs one export over a whole folder, adds up the regular files a run left behind, and
 * deletes that output while the benchmark clock is stopped.
 */
#include "export_runs.h"

#include <unistd.h>

#include "export/export_plan.h"

namespace vexil::bench {

namespace fs = std::filesystem;

ExportSummary ExportTree(const fs::path& input, const fs::path& output, unsigned jobs) {
  ExportOptions options;
  options.outputDir = output;
  options.jobs = jobs;
  options.recursive = true;
  options.naming = FileNaming::AtOnce;  // as vexil-export writes
  return RunExport(PlanExport({input.string()}, options), options, {});
}

TreeSize SizeOfTree(const fs::path& folder) {
  TreeSize size;
  // Folders are walked but not counted; a missing folder makes the iterator throw.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) {
      size.bytes += entry.file_size();
      ++size.files;
    }
  return size;
}

void ClearOutput(benchmark::State& state, const fs::path& path) {
  state.PauseTiming();
  // A path that does not exist is no error.
  fs::remove_all(path);
  ::sync();
  state.ResumeTiming();
}

}  // namespace vexil::bench
