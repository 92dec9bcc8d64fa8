/*
 * Folds movie results into run totals and turns those totals into one process status. Counters
 * only grow and flags are only ever set, so AddToSummary must see each movie once, and
 * ExitStatusOf is meant for the totals after the last one. SaidForTheMovie keeps no state and
 * compares one picture with its movie.
 */
#include "export/export_results.h"

namespace vexil {

void AddToSummary(ExportSummary& summary, const MovieResult& movie) {
  ++summary.movies;
  switch (movie.outcome) {
    case MovieOutcome::NotLoaded:
      ++summary.moviesNotLoaded;
      break;
    case MovieOutcome::OutputFault:
      summary.outputFault = true;
      break;
    case MovieOutcome::Cancelled:
      summary.cancelled = true;
      break;
    case MovieOutcome::Exported:
    case MovieOutcome::NoBitmaps:
      break;
  }
  if (movie.picturesMissing) summary.picturesMissing = true;
  for (const PictureResult& picture : movie.pictures) {
    switch (picture.outcome) {
      case PictureOutcome::Written:
        // The conditional picks the counter itself, not a copy, so the increment lands in summary.
        ++(picture.kind == FileKind::Sound     ? summary.soundsWritten
           : picture.kind == FileKind::Palette ? summary.palettesWritten
           : picture.kind == FileKind::Member  ? summary.membersWritten
                                               : summary.picturesWritten);
        break;
      case PictureOutcome::Kept:
        ++summary.picturesKept;
        break;
      case PictureOutcome::NotWritten:
        // One unwritten file marks the whole run, even if its movie went on and ended as Exported.
        summary.outputFault = true;
        ++summary.picturesFailed;
        break;
      case PictureOutcome::NotBuilt:
        ++summary.picturesFailed;
        break;
      case PictureOutcome::Empty:
        ++summary.emptyMembers;
        break;
      case PictureOutcome::NotAttempted:
        break;
    }
  }
}

bool SaidForTheMovie(const MovieResult& movie, const PictureResult& picture) {
  // Without the empty check, a picture that failed with no reason would match a movie with no
  // shared reason.
  return picture.outcome == PictureOutcome::NotBuilt &&
         (picture.paletteMissing ||
          (!movie.sharedReason.empty() && picture.reason == movie.sharedReason));
}

int ExitStatusOf(const ExportSummary& summary) {
  // The gravest fault wins: one unloaded movie and one unwritten file give 3, not 2.
  if (summary.outputFault) return kExitOutputFault;
  if (summary.moviesNotLoaded > 0) return kExitNotLoaded;
  if (summary.picturesFailed > 0 || summary.picturesMissing || summary.cancelled)
    return kExitPicturesMissing;
  return 0;
}

}  // namespace vexil
