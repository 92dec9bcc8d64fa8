// The two compressed Director 6 movies of the shared folder (one of them
// with its Fver numbers byte-swapped) through the viewer's own load and
// build: seven bitmaps each, the version from the config chunk, and every
// pixel equal to its reference PNG; and the same through the exporter, as
// PNG files.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/reference_pictures.h"
#include "export/export_plan.h"
#include "export/export_run.h"
#include "fixtures/recording_sink.h"
#include "fixtures/temp_file.h"
#include "fixtures/tool_checks.h"
#include "rifxmovie/rifx_state.h"
#include "viewer/movie_reader.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;

// VEXIL_SHARED_DIR comes in as a macro when the test is built, so the place of the movies and
// their references is fixed then, whatever directory the test runs in.
fs::path RealData() {
  return fs::path(VEXIL_SHARED_DIR) / "realdata-d6";
}

// The parameter is the movie's base name without its extension. It forms the movie path
// (Loop.dcr), the reference directory (d6_Loop) and the start of each exported file's name, so
// these three must keep agreeing.
class CompressedRealMovies : public ::testing::TestWithParam<const char*> {};

TEST_P(CompressedRealMovies, SevenBitmapsEqualTheirReferences) {
  const fs::path movie = RealData() / "d6" / (std::string(GetParam()) + ".dcr");
  VEXIL_REQUIRE_TOOL(fs::exists(movie), movie << " is not here");
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  SetFileNamesAndFirstMovie(doc, movie.string());
  EXPECT_EQ(doc.Format, MovieFormat::Rifx);
  ASSERT_EQ(LoadMovie(doc, sink), 1) << doc.Reason;
  const rifx::RifxState* state = rifx::StateOf(doc);
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->cast.libraries.at(0).table->compressed);
  EXPECT_EQ(state->cast.config.directorVersion, 1223);
  ASSERT_EQ(doc.BitmapCount, 7);
  for (int i = 0; i < doc.BitmapCount; ++i) {
    // CurIndex is set directly and BuildPicture called without a click, so no step moves it:
    // position 3 is compared with 0003.png.
    doc.CurIndex = static_cast<std::int16_t>(i);
    ASSERT_EQ(BuildPicture(doc, sink), 1) << i << ": " << doc.Reason;
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", i);
    const auto expected =
        fixtures::ReadPng(RealData() / "expected" / ("d6_" + std::string(GetParam())) / name);
    ASSERT_TRUE(expected) << "reference " << name << " cannot be read";
    // A picture of the wrong size ends the test here, before its pixels are compared with a
    // reference laid out differently.
    ASSERT_EQ(doc.PicWidth, expected->width) << name;
    ASSERT_EQ(doc.PicHeight, expected->height) << name;
    EXPECT_EQ(fixtures::WrongPixels(doc, *expected, "none"), 0) << name << " of " << GetParam();
  }
  EXPECT_TRUE(sink.messages.empty());
}

TEST_P(CompressedRealMovies, TheExporterWritesTheReferencePixels) {
  const fs::path movie = RealData() / "d6" / (std::string(GetParam()) + ".dcr");
  VEXIL_REQUIRE_TOOL(fs::exists(movie), movie << " is not here");
  fixtures::TempDir out;
  ExportOptions options;
  options.outputDir = out.path();
  options.format = PictureFormat::Png;
  options.jobs = 2;
  const ExportSummary summary = RunExport(PlanExport({movie.string()}, options), options, {});
  EXPECT_EQ(summary.picturesWritten, 7);
  for (int i = 0; i < 7; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", i);
    const auto expected =
        fixtures::ReadPng(RealData() / "expected" / ("d6_" + std::string(GetParam())) / name);
    // The exporter puts the movie's base name and a hyphen before the number, so position 3 of
    // Loop is read back from Loop-0003.png.
    const auto written = fixtures::ReadPng(out.path() / (std::string(GetParam()) + "-" + name));
    // Both optionals are checked together because the lines below dereference both; an unwritten
    // or unreadable file stops the test here.
    ASSERT_TRUE(expected && written) << name;
    EXPECT_EQ(written->width, expected->width) << name;
    EXPECT_EQ(written->height, expected->height) << name;
    EXPECT_TRUE(written->pixels == expected->pixels) << name << " of " << GetParam();
  }
}

// The parameter also becomes the test's name, so a movie added here needs a base name of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Loops, CompressedRealMovies, ::testing::Values("Loop", "Loop2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace vexil
