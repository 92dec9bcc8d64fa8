// The export engine as the viewer's Export All dialog drives it: progress,
// results in plan order whatever the workers, cancellation, and the output
// faults that stop a movie.
#include "export/export_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stop_token>
#include <string>
#include <vector>

#include "export/choice_arguments.h"
#include "fixtures/large_riff_movie.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;

// Each test gets a new fixture, so it starts with six sound movies in one temporary folder and an
// empty output folder apart from them. A test changes options_ or the outputs freely without
// touching another test.
class ExportRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fixtures::Bytes movie = fixtures::BuildStoredFormsMovie();
    for (int k = 0; k < 6; ++k) {
      std::string name = "M";
      name += std::to_string(k);
      name += ".MMM";
      const fs::path path = in_.path() / name;
      // The stream is a temporary, closed at the end of the statement, so the whole movie is on
      // disk before a test plans an export from it.
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(movie.data()),
                 static_cast<std::streamsize>(movie.size()));
      inputs_.push_back(path.string());
    }
    options_.outputDir = out_.path();
  }

  fixtures::TempDir in_, out_;
  std::vector<std::string> inputs_;
  ExportOptions options_;
};

// Four workers may finish the six movies in any order, yet onMovie has to name them in the order
// of inputs_. The callbacks change plain locals without a lock, so the test also depends on their
// calls not overlapping.
TEST_F(ExportRunTest, ReportsEveryMovieInPlanOrderWithProgress) {
  options_.jobs = 4;
  const ExportPlan plan = PlanExport(inputs_, options_);
  std::vector<std::string> order;
  int lastPictures = 0, progressCalls = 0;
  ExportCallbacks callbacks;
  callbacks.onMovie = [&](const MovieResult& r) { order.push_back(r.label); };
  callbacks.onProgress = [&](const ExportProgress& p) {
    EXPECT_GE(p.picturesDone, lastPictures);
    EXPECT_EQ(p.moviesTotal, 6);
    lastPictures = p.picturesDone;
    ++progressCalls;
  };
  const ExportSummary summary = RunExport(plan, options_, callbacks);
  EXPECT_EQ(order, inputs_);
  EXPECT_EQ(summary.movies, 6);
  // Each copy of the movie holds seven pictures, so six copies give 42.
  EXPECT_EQ(summary.picturesWritten, 6 * 7);
  EXPECT_EQ(lastPictures, 6 * 7);
  // More calls than pictures: progress is also reported at moments when no picture has just been
  // finished.
  EXPECT_GT(progressCalls, 6 * 7);
  EXPECT_EQ(ExitStatusOf(summary), 0);
}

// A single worker makes the count exact: the stop is requested inside the progress call for the
// third picture, before a fourth can begin.
TEST_F(ExportRunTest, ACancelEndsTheRunBetweenPictures) {
  options_.jobs = 1;
  const ExportPlan plan = PlanExport(inputs_, options_);
  std::stop_source stop;
  ExportCallbacks callbacks;
  callbacks.onProgress = [&](const ExportProgress& p) {
    if (p.picturesDone == 3) stop.request_stop();
  };
  std::vector<MovieOutcome> outcomes;
  callbacks.onMovie = [&](const MovieResult& r) { outcomes.push_back(r.outcome); };
  const ExportSummary summary = RunExport(plan, options_, callbacks, stop.get_token());
  EXPECT_TRUE(summary.cancelled);
  EXPECT_EQ(summary.picturesWritten, 3);
  // Movies that never started are still reported. The first movie, with three of its seven
  // pictures written, and the five after it all count as cancelled.
  ASSERT_EQ(outcomes.size(), 6u);
  for (MovieOutcome outcome : outcomes) EXPECT_EQ(outcome, MovieOutcome::Cancelled);
  EXPECT_EQ(ExitStatusOf(summary), 1);
}

TEST_F(ExportRunTest, AnOutputFolderThatCannotBeMadeStopsEachMovieOnce) {
  // A plain file takes the name the output folder needs, so the folder cannot be created.
  std::ofstream(out_.path() / "taken") << "a file";
  options_.outputDir = out_.path() / "taken";
  const ExportPlan plan = PlanExport({inputs_[0]}, options_);
  std::vector<MovieResult> results;
  ExportCallbacks callbacks;
  callbacks.onMovie = [&](const MovieResult& r) { results.push_back(r); };
  const ExportSummary summary = RunExport(plan, options_, callbacks);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].outcome, MovieOutcome::OutputFault);
  EXPECT_EQ(results[0].pictures.size(), 1u);  // stopped at the first picture
  EXPECT_EQ(ExitStatusOf(summary), 3);
}

// One palette, and later one t, is passed to every call, so each check also shows that a parse
// replaces what the call before it left behind.
TEST(ChoiceArguments, PaletteAndTransparencyForms) {
  PaletteOverride palette;
  std::string error;
  ASSERT_TRUE(ParsePaletteChoice("movie", palette, error));
  EXPECT_EQ(palette.kind, PaletteOverride::Kind::MovieChoice);
  for (const char* name : {"system", "mono", "rainbow"}) {
    ASSERT_TRUE(ParsePaletteChoice(name, palette, error)) << name;
    EXPECT_EQ(palette.kind, PaletteOverride::Kind::BuiltIn);
    EXPECT_EQ(palette.builtInName, name);
  }
  ASSERT_TRUE(ParsePaletteChoice("gray", palette, error));
  EXPECT_EQ(palette.builtInName, "grey");
  ASSERT_TRUE(ParsePaletteChoice("16", palette, error));  // a number is an ID
  EXPECT_EQ(palette.kind, PaletteOverride::Kind::MovieClut);
  EXPECT_EQ(palette.clutId, 16);
  ASSERT_TRUE(ParsePaletteChoice("-2", palette, error));
  EXPECT_EQ(palette.kind, PaletteOverride::Kind::MovieClut);
  EXPECT_EQ(palette.clutId, -2);
  // The last colon parts path from ID. The path has two colons of its own, one after the drive
  // letter and one in the file name, and both must stay in it.
  ASSERT_TRUE(ParsePaletteChoice("C:/cd/a:b.MMM:1028", palette, error));
  EXPECT_EQ(palette.kind, PaletteOverride::Kind::OtherMovie);
  EXPECT_EQ(palette.otherMovie.path, "C:/cd/a:b.MMM");
  EXPECT_EQ(palette.clutId, 1028);
  // Refused are an unknown name, a number too large for 16 bits, and colon forms whose path or
  // number is empty or not numeric.
  for (const char* bad : {"", "sepia", "70000", "file:", ":12", "file:x"})
    EXPECT_FALSE(ParsePaletteChoice(bad, palette, error)) << bad;

  Transparency t;
  ASSERT_TRUE(ParseTransparency("#00FF7f", t, error));
  EXPECT_EQ(t, (Transparency{Transparency::Kind::Colour, 0x00FF7F, 0}));
  // t still holds the colour 0x00FF7F from the call above, while the expected value has 0 there.
  ASSERT_TRUE(ParseTransparency("index:255", t, error));
  EXPECT_EQ(t, (Transparency{Transparency::Kind::Index, 0, 255}));
  ASSERT_TRUE(ParseTransparency("white", t, error));
  EXPECT_EQ(t.rgb, 0xFFFFFFu);
  // 256 and -1 lie just outside the index range 0 to 255. "#-12345" has the right six characters
  // after the '#', but a sign is no hex digit, though common number parsers accept one.
  for (const char* bad :
       {"index:256", "index:-1", "index:", "#12345", "#1234567", "#GG0000", "#-12345", "red"})
    EXPECT_FALSE(ParseTransparency(bad, t, error)) << bad;
}

}  // namespace
}  // namespace vexil
