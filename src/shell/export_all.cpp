/*
 * Turns an export job into the library's options and plan, then either runs the plan or only lists
 * the files it would write. Both paths build their options and clear the planned subfolders with
 * the same helpers, so the names foreseen and the names written rest on the same input. A run
 * gathers per-movie results through callbacks into a report, which is then condensed into text and
 * a failure flag. The remaining functions name single pictures without planning a run.
 */
#include "shell/export_all.h"

#include <algorithm>
#include <string_view>

#include "export/export_plan.h"
#include "export/export_run.h"
#include "export/output_names.h"
#include "export/planned_files.h"

namespace vexil::shell {

namespace {

// Each thing worth saying about one movie's run, one line each.
void AddLines(const MovieResult& movie, const ExportKinds& kinds, std::vector<std::string>& lines) {
  for (const std::string& notice : movie.notices) lines.push_back(notice);
  for (const PictureResult& picture : movie.pictures) {
    if (SaidForTheMovie(movie, picture)) continue;
    // Bitmaps are identified by position and ID, other kinds by their member text. A file that
    // could not be written gets its whole path instead, since the place on disk matters there.
    // Other outcomes add no line.
    if (picture.outcome == PictureOutcome::NotBuilt && picture.kind != FileKind::Bitmap)
      lines.push_back(picture.file.filename().string() + " (" + picture.member +
                      "): " + picture.reason);
    else if (picture.outcome == PictureOutcome::NotBuilt)
      lines.push_back(picture.file.filename().string() + " (position " +
                      std::to_string(picture.position) + ", ID " + std::to_string(picture.id) +
                      "): " + picture.reason);
    else if (picture.outcome == PictureOutcome::NotWritten)
      lines.push_back(picture.file.string() + ": " + picture.reason);
  }
  // Only movies with no picture results to speak for them need a line here; a cancelled run is
  // reported once, by SummaryText.
  switch (movie.outcome) {
    case MovieOutcome::NotLoaded:
    case MovieOutcome::OutputFault:
      lines.push_back(movie.label + ": " + movie.reason);
      break;
    case MovieOutcome::NoBitmaps:
      lines.push_back(movie.label + (kinds.bitmaps
                                         ? ": the movie holds no bitmaps; nothing to write"
                                         : ": the movie holds nothing of the kinds asked"));
      break;
    case MovieOutcome::Exported:
    case MovieOutcome::Cancelled:
      break;
  }
}

// "1 sound file", "2 palette files".
std::string Files(int count, std::string_view what) {
  return std::to_string(count) + " " + std::string(what) + (count == 1 ? " file" : " files");
}

// "3 files of texts, scripts and shapes": the member kinds asked that have
// files (film loops are facts only).
std::string MemberFiles(int count, const ExportKinds& kinds) {
  std::vector<std::string_view> words;
  if (kinds.text) words.push_back("texts");
  if (kinds.scripts) words.push_back("scripts");
  if (kinds.media) words.push_back("media");
  if (kinds.shapes) words.push_back("shapes");
  // Happens when film loops are the only member kind asked: a count of 0 then reads "0 member
  // files".
  if (words.empty()) return Files(count, "member");
  std::string joined;
  // The first word takes no separator, the last takes " and ", those between take a comma. Three
  // words give "texts, scripts and shapes"; a single word stays bare because n == 0 is tested
  // first.
  for (std::size_t n = 0; n < words.size(); ++n)
    joined += std::string(n == 0                  ? ""
                          : n + 1 == words.size() ? " and "
                                                  : ", ") +
              std::string(words[n]);
  return std::to_string(count) + (count == 1 ? " file of " : " files of ") + joined;
}

// The viewer exports the one movie open into the folder the person chose,
// never into folders below it named after where the movie sits in a disc.
void WriteIntoChosenFolder(ExportPlan& plan) {
  // Has to run after PlanExport and before the plan is run or listed, as both read the folder from
  // it.
  for (PlannedMovie& movie : plan.movies) movie.folder.clear();
}

// The run the job asks for, as vexil-export's options would give it.
ExportOptions OptionsOf(const ExportJob& job) {
  // job.pictures is left out on purpose of the options: it only scales the progress shown.
  ExportOptions options;
  options.outputDir = job.folder;
  options.format = job.format;
  options.jobs = 1;
  options.innerMovie = job.movie.innerPath;
  options.palette = job.movie.palette;
  options.positions = job.positions;
  options.transparency = job.transparency;
  options.names = job.names;
  options.keepExisting = job.keepExisting;
  options.kinds = job.kinds;
  return options;
}

}  // namespace

ExportReport ExportWithLibrary(const ExportJob& job, const PictureProgress& progress,
                               std::stop_token stop) {
  const ExportOptions options = OptionsOf(job);
  ExportPlan plan = PlanExport({job.movie.filePath}, options);
  // PlannedFilesOf makes the same change to its plan; changing only one of them would make the
  // listed files differ from those written.
  WriteIntoChosenFolder(plan);

  ExportReport report;
  report.folder = job.folder;
  const auto planned = std::ranges::find_if(
      plan.movies, [](const PlannedMovie& movie) { return movie.movie.has_value(); });
  if (planned != plan.movies.end() && !planned->folder.empty()) report.folder /= planned->folder;

  ExportCallbacks callbacks;
  callbacks.onProgress = [&](const ExportProgress& now) {
    // The total grows with the count, so done never passes it: with 10 pictures expected and 12
    // done, it reports 12 of 12. An empty progress function is allowed.
    if (progress) progress(now.picturesDone, std::max(job.pictures, now.picturesDone));
  };
  // The callbacks hold references to this function's locals, so they must not be kept beyond its
  // return.
  callbacks.onMovie = [&](const MovieResult& movie) { report.movies.push_back(movie); };
  report.summary = RunExport(plan, options, callbacks, std::move(stop));
  // Stays 0 for a whole movie, which SummaryText takes as the sign to count against all positions.
  report.selected = static_cast<int>(job.positions.size());
  report.kinds = job.kinds;
  return report;
}

std::string SummaryText(const ExportReport& report) {
  const ExportSummary& summary = report.summary;
  const ExportKinds& kinds = report.kinds;
  int positions = 0;
  std::vector<std::string> lines;
  for (const MovieResult& movie : report.movies) {
    // The sum is the denominator when nothing was selected: 38 written of a 40-bitmap movie reads
    // "Wrote 38 of 40 pictures", while 3 written of 5 chosen reads "Wrote 3 of 5 selected
    // pictures".
    positions += movie.bitmaps;
    AddLines(movie, kinds, lines);
  }
  // What was written of each kind asked (or written), the first line naming
  // the folder; pictures only when they were asked.
  std::vector<std::string> wrote;
  if (kinds.bitmaps)
    wrote.push_back("Wrote " + std::to_string(summary.picturesWritten) + " of " +
                    (report.selected > 0 ? std::to_string(report.selected) + " selected"
                                         : std::to_string(positions)) +
                    " pictures");
  const auto say = [&](bool asked, int count, std::string counted) {
    // A kind with nothing written is mentioned only if it was asked and no line stands yet. Sounds
    // and palettes asked with neither written give just "Wrote 0 sound files"; with pictures asked
    // too, both zero counts are dropped.
    if (count > 0 || (asked && wrote.empty())) wrote.push_back("Wrote " + std::move(counted));
  };
  say(kinds.sounds, summary.soundsWritten, Files(summary.soundsWritten, "sound"));
  say(kinds.palettes, summary.palettesWritten, Files(summary.palettesWritten, "palette"));
  say(kinds.anyMembers(), summary.membersWritten, MemberFiles(summary.membersWritten, kinds));
  // Guarantees that front() below has an element.
  if (wrote.empty()) wrote.push_back("Wrote nothing");
  std::string text = wrote.front() + " to " + report.folder.string() + ".";
  if (summary.picturesKept > 0)
    text += "\n" + std::to_string(summary.picturesKept) + " already there kept as they were.";
  // Starts at 1 because the first entry already opened the text along with the folder.
  for (std::size_t n = 1; n < wrote.size(); ++n) text += "\n" + wrote[n] + ".";
  if (summary.cancelled) text += "\nCancelled before the end.";
  if (summary.picturesFailed > 0)
    text += "\n" + std::to_string(summary.picturesFailed) + " could not be written.";
  constexpr std::size_t kShownLines = 8;
  // Eleven lines show the first 8 and then "(3 more)"; exactly 8 show no such note.
  for (std::size_t n = 0; n < lines.size() && n < kShownLines; ++n) text += "\n" + lines[n];
  if (lines.size() > kShownLines)
    text += "\n(" + std::to_string(lines.size() - kShownLines) + " more)";
  return text;
}

bool SomethingFailed(const ExportReport& report) {
  const ExportSummary& summary = report.summary;
  // A plan without any movie raises none of the other counts, so it is tested by itself.
  // Cancelling alone does not count as a failure.
  return summary.picturesFailed > 0 || summary.moviesNotLoaded > 0 || summary.outputFault ||
         summary.movies == 0;
}

PlannedFiles PlannedFilesOf(const ExportJob& job) {
  const ExportOptions options = OptionsOf(job);
  ExportPlan plan = PlanExport({job.movie.filePath}, options);
  WriteIntoChosenFolder(plan);
  PlannedFiles planned;
  planned.folder = job.folder;
  const auto movie =
      std::ranges::find_if(plan.movies, [](const PlannedMovie& m) { return m.movie.has_value(); });
  // With no readable movie in the plan the caller gets the folder and an empty file list, not an
  // error.
  if (movie == plan.movies.end()) return planned;
  if (!movie->folder.empty()) planned.folder /= movie->folder;
  planned.files = PlanMovieFiles(*movie, options);
  return planned;
}

std::string MovieStem(const MovieRef& movie) {
  // A movie inside a container is named after its inner path, not the container's file. Only the
  // last extension is dropped, so "a.b.dir" gives "a.b".
  std::string stem = movie.innerPath.empty() ? std::filesystem::path(movie.filePath).stem().string()
                                             : ContainedPath(movie.innerPath).stem().string();
  return stem.empty() ? "movie" : stem;
}

std::string PictureName(const MovieRef& movie, int position) {
  // The extension is BMP whatever format an export job would use; TemplatedPictureName is the one
  // that follows a chosen format.
  return PictureFileName(MovieStem(movie), position, ExtensionFor(PictureFormat::Bmp));
}

std::string TemplatedPictureName(const MovieRef& movie, const BitmapFacts& facts,
                                 const std::string& names, PictureFormat format) {
  const std::string stem = MovieStem(movie);
  PictureNameFields fields;
  fields.movie = stem;
  fields.position = facts.position;
  fields.id = facts.id;
  // The member name may be empty, so a template that uses it has to cope with that in
  // TemplatePictureName.
  fields.name = facts.memberName;
  return TemplatePictureName(names, fields, ExtensionFor(format));
}

}  // namespace vexil::shell
