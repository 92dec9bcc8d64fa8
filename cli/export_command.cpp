#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli_options.h"
#include "diagnostics.h"
#include "document/reason.h"
#include "export/export_plan.h"
#include "export/export_run.h"
#include "signal_watch.h"

namespace vexil::cli {

namespace {

// The line that shows how far the run has come, redrawn in place while
// standard error is a terminal, at most every 100 ms.
class ProgressLine {
 public:
  explicit ProgressLine(bool enabled) : enabled_(enabled) {}

  void Show(const ExportProgress& progress) {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (shown_ && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    const std::string counts = std::to_string(progress.moviesDone) + "/" +
                               std::to_string(progress.moviesTotal) + " movies, " +
                               std::to_string(progress.picturesDone) + " pictures: ";
    // The counts always show whole; a long path loses its start.
    std::string path = Printable(progress.currentMovie);
    constexpr std::size_t kWidth = 76;
    const std::size_t room = kWidth > counts.size() + 3 ? kWidth - counts.size() - 3 : 0;
    if (counts.size() + path.size() > kWidth) path = "..." + path.substr(path.size() - room);
    const std::string line = counts + path;
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
    shown_ = true;
  }

  // Clears the line before anything else is printed.
  void Clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    shown_ = false;
  }

 private:
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_;
};

std::string Plural(int count, std::string_view noun) {
  return CountOf(static_cast<std::uint64_t>(count), noun);
}

std::string SummaryLine(const ExportSummary& s) {
  // Pictures are named even at 0 unless other files were written instead.
  std::vector<std::string> parts;
  if (s.picturesWritten || (!s.soundsWritten && !s.palettesWritten && !s.membersWritten))
    parts.push_back(Plural(s.picturesWritten, "picture"));
  if (s.soundsWritten) parts.push_back(Plural(s.soundsWritten, "sound file"));
  if (s.palettesWritten) parts.push_back(Plural(s.palettesWritten, "palette file"));
  if (s.membersWritten) parts.push_back(Plural(s.membersWritten, "member file"));
  std::string line;
  for (const std::string& part : parts) line += (line.empty() ? "" : ", ") + part;
  line += " written from " + Plural(s.movies - s.moviesNotLoaded, "movie");
  if (s.picturesKept) line += ", " + std::to_string(s.picturesKept) + " kept";
  if (s.picturesFailed) line += ", " + std::to_string(s.picturesFailed) + " failed";
  if (s.emptyMembers) line += ", " + Plural(s.emptyMembers, "empty member");
  if (s.moviesNotLoaded) line += ", " + Plural(s.moviesNotLoaded, "input") + " not loaded";
  if (s.cancelled) line += ", cancelled";
  return line;
}

}  // namespace

int ExportMovies(const CliOptions& options) {
  const SignalWatch signals;
  // A signal ends the search through the inputs too, however large a disc.
  const ExportPlan plan =
      PlanExport(options.inputs, options.exportOptions,
                 [&](const std::string& path) { return FindMovies(path, signals.token()); });
  if (signals.signal() != 0) return 128 + signals.signal();
  ProgressLine progress(!options.quiet && ::isatty(STDERR_FILENO));
  ExportCallbacks callbacks;
  callbacks.onProgress = [&](const ExportProgress& p) { progress.Show(p); };
  callbacks.onMovie = [&](const MovieResult& result) {
    progress.Clear();
    ReportMovie(result, options.verbose, options.quiet);
  };
  // No signal ends the process mid-write now, so files may take their names
  // at once.
  ExportOptions exportOptions = options.exportOptions;
  exportOptions.naming = FileNaming::AtOnce;
  const ExportSummary summary = RunExport(plan, exportOptions, callbacks, signals.token());
  progress.Clear();
  if (!options.quiet)
    std::fprintf(stderr, "%s: %s\n", kProgram.data(), SummaryLine(summary).c_str());
  // Stopped by a signal: the status a shell expects of it.
  if (signals.signal() != 0) return 128 + signals.signal();
  return ExitStatusOf(summary);
}

}  // namespace vexil::cli
