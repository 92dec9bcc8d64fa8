// The status a run ends with: the worst thing that happened decides, output
// (3) over input (2) over pictures (1).
#include <gtest/gtest.h>

#include "export/export_results.h"

namespace vexil {
namespace {

// Builds a result with just the fields the status depends on; missing stands for pictures the cast
// lists but the file lacks.
MovieResult Movie(MovieOutcome outcome, std::vector<PictureOutcome> pictures = {},
                  bool missing = false) {
  MovieResult movie;
  movie.outcome = outcome;
  movie.picturesMissing = missing;
  for (const PictureOutcome p : pictures) movie.pictures.emplace_back().outcome = p;
  return movie;
}

TEST(ExitStatus, TheWorstOfTheRunDecides) {
  using O = MovieOutcome;
  using P = PictureOutcome;
  // A kept picture counts as well as a written one.
  const MovieResult written = Movie(O::Exported, {P::Written, P::Kept});
  const MovieResult notBuilt = Movie(O::Exported, {P::Written, P::NotBuilt});
  // The one picture here was written, so status 1 can come from the flag alone.
  const MovieResult missing = Movie(O::Exported, {P::Written}, true);
  const MovieResult cancelled = Movie(O::Cancelled, {P::Written});
  const MovieResult notLoaded = Movie(O::NotLoaded);
  // The movie itself counts as exported; the single picture that failed to be written is enough
  // for 3.
  const MovieResult notWritten = Movie(O::Exported, {P::NotWritten, P::Written});
  const MovieResult outputFault = Movie(O::OutputFault, {P::NotAttempted});
  const MovieResult noBitmaps = Movie(O::NoBitmaps);
  // The movies are held by pointer, so one result can serve in several rows. Mixed rows come in
  // both orders, because a later, milder result must not lower the status.
  const struct {
    const char* name;
    std::vector<const MovieResult*> movies;
    int status;
  } cases[] = {
      {"nothing to do", {}, 0},
      {"every picture written or kept", {&written, &noBitmaps}, 0},
      {"a picture not built", {&written, &notBuilt}, 1},
      {"pictures the cast lists and the file lacks", {&missing}, 1},
      {"cancelled", {&cancelled}, 1},
      {"an input not loaded", {&written, &notLoaded}, 2},
      {"input over pictures", {&notLoaded, &notBuilt, &missing}, 2},
      {"input over pictures, the other order", {&notBuilt, &notLoaded}, 2},
      {"a file not written", {&notWritten}, 3},
      {"a folder that takes no files", {&outputFault}, 3},
      {"output over input and pictures", {&notBuilt, &notLoaded, &outputFault}, 3},
      {"output over input, the other order", {&outputFault, &notLoaded, &cancelled}, 3},
  };
  for (const auto& c : cases) {
    // A fresh summary for each row, since AddToSummary accumulates.
    ExportSummary summary;
    for (const MovieResult* movie : c.movies) AddToSummary(summary, *movie);
    EXPECT_EQ(ExitStatusOf(summary), c.status) << c.name;
  }
}

}  // namespace
}  // namespace vexil
