#include "shell/export_all.h"

#include <cstdio>
#include <filesystem>

#include "bmp/save_bitmap.h"
#include "viewer/movie_reader.h"

namespace vexil::shell {

namespace {

// Keeps what the readers and builders say, as the exporter prints it.
class CollectingSink : public MessageSink {
 public:
  explicit CollectingSink(std::vector<std::string>& lines) : lines_(lines) {}
  void Show(std::string_view text, std::string_view caption, MessageStyle) override {
    lines_.push_back(std::string(caption) + ": " + std::string(text));
  }

 private:
  std::vector<std::string>& lines_;
};

ExportSummary RunFallback(const ExportJob& job, const ExportProgress& progress,
                          const std::atomic<bool>& cancel) {
  ExportSummary summary;
  CollectingSink sink(summary.problems);
  ViewerDocument doc;
  if (!LoadCopy(doc, job.movie, sink)) return summary;
  summary.total = doc.BitmapCount;
  if (job.kind != ImageKind::Bmp) {
    summary.problems.push_back("only BMP files can be written");
    return summary;
  }
  std::error_code ec;
  std::filesystem::create_directories(job.folder, ec);
  if (ec) {
    summary.problems.push_back("cannot create " + job.folder + ": " + ec.message());
    return summary;
  }
  const std::string stem = ExportStem(job.movie);
  for (int position = 0; position < doc.BitmapCount; ++position) {
    if (cancel) {
      summary.cancelled = true;
      break;
    }
    doc.CurIndex = static_cast<std::int16_t>(position);
    if (!BuildPicture(doc, sink)) {
      summary.problems.push_back(ExportFileName(stem, position) + ": cannot be built");
      ++summary.failed;
    } else if (doc.PicturePresent()) {
      const std::string path =
          (std::filesystem::path(job.folder) / ExportFileName(stem, position)).string();
      if (SaveBitmap(doc, path)) {
        ++summary.written;
      } else {
        summary.problems.push_back(path + ": cannot be saved");
        ++summary.failed;
      }
    }
    if (progress) progress(position + 1, doc.BitmapCount);
  }
  return summary;
}

}  // namespace

std::string ExportFileName(const std::string& stem, int position, ImageKind kind) {
  char number[24];
  std::snprintf(number, sizeof number, "-%04d.%s", position,
                kind == ImageKind::Png ? "png" : "bmp");
  return stem + number;
}

std::string ExportStem(const MovieRef& movie) {
  return std::filesystem::path(movie.filePath).stem().string();
}

ExportEngine FallbackExportEngine() {
  return {RunFallback, {ImageKind::Bmp}};
}

std::string SummaryText(const ExportSummary& summary, const std::string& folder) {
  std::string text = "Wrote " + std::to_string(summary.written) + " of " +
                     std::to_string(summary.total) + " pictures to " + folder + ".";
  if (summary.cancelled) text += "\nCancelled before the end.";
  if (summary.failed > 0) text += "\n" + std::to_string(summary.failed) + " could not be written.";
  constexpr std::size_t kShownProblems = 8;
  for (std::size_t n = 0; n < summary.problems.size() && n < kShownProblems; ++n)
    text += "\n" + summary.problems[n];
  if (summary.problems.size() > kShownProblems)
    text += "\n(" + std::to_string(summary.problems.size() - kShownProblems) + " more)";
  return text;
}

}  // namespace vexil::shell
