// Members that are empty or stray, as real casts have them: a 0 x 0 bitmap
// without data is no fault, a sized one without data is; a BITD no member
// owns beside a whole cast is a notice; pictures whose palette member is
// missing are told once for the movie.
#include <gtest/gtest.h>

#include "export/export_movie.h"
#include "export/export_plan.h"
#include "fixtures/fake_host.h"
#include "fixtures/recording_sink.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/temp_file.h"
#include "viewer/bitmap_listing.h"
#include "viewer/movie_reader.h"
#include "viewer/opening.h"
#include "viewer/stepping.h"

namespace vexil {
namespace {

using fixtures::BuiltRifx;
using fixtures::Bytes;
using fixtures::RifxBitmap;
using fixtures::RifxLibrary;

RifxBitmap Drawn(std::uint16_t member, std::int16_t palette = 0) {
  return {.member = member, .width = 4, .height = 2, .palette = palette, .bitd = Bytes(8, 3)};
}
RifxBitmap NeverDrawn(std::uint16_t member) {
  return {.member = member, .width = 0, .height = 0};
}
RifxBitmap SizedWithoutData(std::uint16_t member) {
  return {.member = member, .width = 4, .height = 2};
}

struct Exported {
  MovieResult result;
  ExportSummary summary;
};

Exported Export(const Bytes& bytes) {
  const fixtures::TempFile file(bytes, "MOVIE.DIR");
  const fixtures::TempDir out;
  ExportOptions options;
  options.outputDir = out.path();
  const ExportPlan plan = PlanExport({file.path()}, options);
  Exported e{ExportMovie(plan.movies.at(0), options, {}, {}), {}};
  AddToSummary(e.summary, e.result);
  return e;
}

TEST(EmptyMembers, AreCountedNotFailedWhileASizedMemberWithoutDataFails) {
  struct Case {
    const char* name;
    std::vector<RifxBitmap> bitmaps;
    int written, empty, failed, status;
  };
  const Case cases[] = {
      {"empty beside a picture", {Drawn(1), NeverDrawn(2), NeverDrawn(3)}, 1, 2, 0, 0},
      {"only empty", {NeverDrawn(1)}, 0, 1, 0, 0},
      {"sized without data", {Drawn(1), SizedWithoutData(2), NeverDrawn(3)}, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int version : {0, 1860}) {
      SCOPED_TRACE(version);
      const Bytes movie =
          fixtures::BuildRifxMovie({.directorFive = true,
                                    .version = static_cast<std::uint16_t>(version),
                                    .libraries = {RifxLibrary{.bitmaps = c.bitmaps}}})
              .bytes;
      const Exported e = Export(movie);
      EXPECT_EQ(e.summary.picturesWritten, c.written);
      EXPECT_EQ(e.summary.emptyMembers, c.empty);
      EXPECT_EQ(e.summary.picturesFailed, c.failed);
      EXPECT_EQ(ExitStatusOf(e.summary), c.status);
      EXPECT_TRUE(e.result.notices.empty()) << e.result.notices.at(0);
      // Nothing is said of an empty member, and its facts hold no problem.
      for (const PictureResult& p : e.result.pictures) {
        if (p.outcome == PictureOutcome::Empty) {
          EXPECT_EQ(p.reason, "");
        }
      }
    }
  }
}

// The viewer steps over an empty member showing nothing, with no message;
// its facts call it empty without a problem.
TEST(EmptyMembers, TheViewerShowsNothingAndSaysNothingWrong) {
  const fixtures::TempFile file(
      fixtures::BuildRifxMovie(
          {.directorFive = true, .libraries = {RifxLibrary{.bitmaps = {Drawn(1), NeverDrawn(2)}}}})
          .bytes,
      "MOVIE.DIR");
  ViewerDocument doc;
  fixtures::FakeHost host;
  CMFileOpen(doc, host, OpenChoice{file.path(), ""});
  ASSERT_TRUE(doc.MovieLoaded()) << doc.Reason;
  WMLButtonDown(doc, host);
  ASSERT_TRUE(doc.PicturePresent());
  host.messages.clear();
  WMLButtonDown(doc, host);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(doc.PicturePresent());
  EXPECT_EQ(doc.Result, Outcome::Empty);
  const BitmapFacts facts = DescribeBitmap(doc, 1);
  EXPECT_EQ(facts.problem, "");
  EXPECT_EQ(facts.decoder, "empty");
}

// A picture chunk left over from editing, owned by no member of a whole
// cast, loses nothing: a notice, and the run ends well.
TEST(EmptyMembers, APictureChunkNoMemberOwnsBesideAWholeCastIsANotice) {
  RifxBitmap stray = NeverDrawn(2);
  stray.bitd = Bytes(8, 5);
  BuiltRifx built = fixtures::BuildRifxMovie(
      {.directorFive = true, .libraries = {RifxLibrary{.bitmaps = {Drawn(1), stray}}}});
  const std::optional<std::size_t> link = fixtures::KeyLinkTo(built, built.Find("BITD", 2)->number);
  ASSERT_TRUE(link);
  // The parent field follows the child field.
  std::fill_n(built.bytes.begin() + static_cast<std::ptrdiff_t>(*link + 4), 4, std::uint8_t{0x7F});
  const Exported e = Export(built.bytes);
  const std::vector<std::string> notices = {
      "the chunk table lists 1 BITD chunk that no bitmap member of the cast owns"};
  EXPECT_EQ(e.result.notices, notices);
  EXPECT_FALSE(e.result.picturesMissing);
  EXPECT_EQ(e.summary.picturesWritten, 1);
  EXPECT_EQ(e.summary.emptyMembers, 1);
  EXPECT_EQ(ExitStatusOf(e.summary), 0);
}

// Pictures naming a palette member the cast lacks are told once: how many,
// which positions, and that a chosen palette writes them.
TEST(EmptyMembers, PicturesWithoutTheirPaletteMemberAreToldOnceForTheMovie) {
  const Bytes movie =
      fixtures::BuildRifxMovie(
          {.directorFive = true,
           .libraries = {RifxLibrary{
               .bitmaps = {Drawn(1, 9), Drawn(2, 9), Drawn(3, 9), Drawn(4), Drawn(5, 12)}}}})
          .bytes;
  const Exported e = Export(movie);
  const std::vector<std::string> notices = {
      "4 pictures not written (positions 0-2, 4): the palette member each names is not in the "
      "cast; --palette writes them with a palette of your choice"};
  EXPECT_EQ(e.result.notices, notices);
  int toldOnce = 0;
  for (const PictureResult& p : e.result.pictures) toldOnce += SaidForTheMovie(e.result, p);
  EXPECT_EQ(toldOnce, 4);
  EXPECT_EQ(e.summary.picturesWritten, 1);
  EXPECT_EQ(e.summary.picturesFailed, 4);
  EXPECT_EQ(ExitStatusOf(e.summary), 1);
}

}  // namespace
}  // namespace vexil
