// What the export benchmarks share: a folder exported as vexil-export
// exports it, the size of what a run wrote, and the untimed clearing of a
// run's output between iterations.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "export/export_run.h"

namespace vexil::bench {

// Every movie under input exported into output with `jobs` workers (0: one
// per core), written the way vexil-export writes.
ExportSummary ExportTree(const std::filesystem::path& input, const std::filesystem::path& output,
                         unsigned jobs);

struct TreeSize {
  std::uintmax_t bytes = 0;
  std::size_t files = 0;
};
TreeSize SizeOfTree(const std::filesystem::path& folder);

// Removes a run's output and lets the disk settle, so that no run pays for
// the write-back of another.
void ClearOutput(benchmark::State& state, const std::filesystem::path& path);

}  // namespace vexil::bench
