/*
 * Drives clicks, direction commands and resizes against a document and compares its position, its
 * picture and the exact order of host calls. Window opens a generated movie and forgets the
 * opening's calls, so that a click returns the calls of one step alone, to be matched with Built
 * or kFailed. A movie of n bitmaps has positions 0 to n, the last being an end position without a
 * bitmap. Resource-fork and RIFF movies behave differently there, so the stepping tests run for
 * both kinds. Built reads the picture size from the document and must therefore be called after
 * the click.
 */
#include "viewer/stepping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/viewer_movies.h"
#include "fixtures/fake_host.h"
#include "fixtures/temp_file.h"
#include "viewer/opening.h"

namespace vexil {
namespace {

using fixtures::FakeHost;
using fixtures::MovieKind;
using fixtures::PictureShown;
using fixtures::TempFile;

using Calls = std::vector<std::string>;

const std::string kCannotDisplay = "message VexilView: Cannot Display bitmap [hand]";

// A movie opened in a fresh window, with the opening's calls forgotten.
struct Window {
  // Bitmaps and cast records are counted apart, so a movie can announce a bitmap that has no
  // record and can't be built.
  Window(MovieKind kind, int bitmaps, int castRecords, bool forward = true)
      : file(fixtures::MovieBytes(kind, bitmaps, castRecords), fixtures::FileNameFor(kind)) {
    // The direction is set before the open because the same command after a load would also move
    // CurIndex, from 0 to 3 in a movie of three bitmaps.
    if (!forward) CMBackward(doc);
    CMFileOpen(doc, host, OpenChoice{file.path(), fixtures::FileNameFor(kind)});
    host.Clear();
  }
  // The type of the third argument picks the constructor: a bool is the direction, an int is the
  // number of cast records. Passing 1 for true would build a movie with one record.
  Window(MovieKind kind, int bitmaps, bool forward = true)
      : Window(kind, bitmaps, bitmaps, forward) {}

  // Clicks and returns the host calls of that one step.
  Calls Click() {
    host.Clear();
    WMLButtonDown(doc, host);
    return host.calls;
  }

  // Declared first, so the file exists before the constructor opens it and is destroyed after the
  // document and the host.
  TempFile file;
  ViewerDocument doc;
  FakeHost host;
};

// The conversation of a step whose build succeeded, for the picture fields
// the document now holds, in a 640 x 480 client area.
Calls Built(const ViewerDocument& doc) {
  // The ranges are what the picture has beyond the client area: a width of 940 gives 300, a
  // smaller picture a negative number. The first invalidate belongs to AdjustScroller, the second
  // to the step itself.
  return {"busy on",
          "range " + std::to_string(doc.PicWidth - 640) + " " + std::to_string(doc.PicHeight - 480),
          "scroll 0 0",
          "invalidate erase",
          "invalidate erase",
          "busy off"};
}

// A failed step sends no range, scroll or invalidate, so the window is not asked to repaint.
const Calls kFailed = {"busy on", kCannotDisplay, "busy off"};

class Stepping : public ::testing::TestWithParam<MovieKind> {
 protected:
  bool Riff() const { return GetParam() == MovieKind::Riff; }
};

INSTANTIATE_TEST_SUITE_P(BothKinds, Stepping,
                         ::testing::Values(MovieKind::ResourceFork, MovieKind::Riff),
                         [](const auto& info) {
                           return info.param == MovieKind::Riff ? "Riff" : "ResourceFork";
                         });

// What one click leaves, for each kind of movie: the bitmap on screen (-1:
// none, painting shows the hint) and whether "Cannot Display bitmap" came.
struct Outcome {
  int shown;
  bool failed;
};

struct ClickRow {
  std::int16_t curIndexAfter;
  Outcome fork;
  Outcome riff;
};

void PlayClicks(MovieKind kind, bool forward, const std::vector<ClickRow>& rows) {
  Window w(kind, 3, forward);
  int click = 0;
  for (const ClickRow& row : rows) {
    SCOPED_TRACE("click " + std::to_string(++click));
    const Outcome& want = kind == MovieKind::Riff ? row.riff : row.fork;
    // The click must come before the checks, since Built takes the sizes the click leaves in the
    // document.
    const Calls calls = w.Click();
    EXPECT_EQ(w.doc.CurIndex, row.curIndexAfter);
    EXPECT_EQ(PictureShown(w.doc), want.shown);
    // With no picture on screen there is no bitmap width to compare.
    if (want.shown >= 0) {
      EXPECT_EQ(w.doc.PicWidth, fixtures::WidthOf(want.shown));
    }
    // Success and a visible picture are separate matters: going backward, the first click on a
    // RIFF movie succeeds while nothing is shown, and the full conversation is still expected.
    EXPECT_EQ(calls, want.failed ? kFailed : Built(w.doc));
  }
}

TEST_P(Stepping, ForwardThroughThreeBitmaps) {
  PlayClicks(GetParam(), true,
             {
                 {1, {0, false}, {0, false}},
                 {2, {1, false}, {1, false}},
                 {3, {2, false}, {2, false}},
                 // The end position: the fork builder drops the picture, the
                 // RIFF builder keeps the previous one and succeeds.
                 {0, {-1, true}, {2, false}},
                 {1, {0, false}, {0, false}},
             });
}

// Going backward, CurIndex moves first and the bitmap is built after, so it ends on the position
// just built. Going forward, the build comes first and CurIndex ends one further on.
TEST_P(Stepping, BackwardThroughThreeBitmaps) {
  PlayClicks(GetParam(), false,
             {
                 // Right after a load the first click lands on the end position.
                 {3, {-1, true}, {-1, false}},
                 {2, {2, false}, {2, false}},
                 {1, {1, false}, {1, false}},
                 {0, {0, false}, {0, false}},
                 {3, {-1, true}, {0, false}},
             });
}

TEST_P(Stepping, SwitchingDirection) {
  struct Row {
    const char* before;
    bool startForward;
    int setupClicks;
    std::int16_t afterCommand;
    int builds;
    std::int16_t afterClick;
  };
  // A switch moves CurIndex by one in the new direction, wrapping between 0 and 3, so that the
  // next click leaves the position on screen instead of building it again. With bitmap 1 shown
  // going forward, CurIndex is 2; the switch makes it 1, and the click steps to 0 and builds
  // bitmap 0.
  const Row rows[] = {
      {"forward, bitmap 1 on screen", true, 2, 1, 0, 0},
      {"forward, bitmap 2 on screen", true, 3, 2, 1, 1},
      {"forward, after the end position", true, 4, 3, 2, 2},
      {"backward, bitmap 1 on screen", false, 3, 2, 2, 3},
      {"backward, bitmap 0 on screen", false, 4, 1, 1, 2},
      {"backward, at the end position", false, 1, 0, 0, 1},
      {"forward, right after a load", true, 0, 3, 2, 2},
      {"backward, right after a load", false, 0, 1, 1, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.before);
    Window w(GetParam(), 3, row.startForward);
    for (int i = 0; i < row.setupClicks; ++i) w.Click();
    if (row.startForward)
      CMBackward(w.doc);
    else
      CMForward(w.doc);
    EXPECT_EQ(w.doc.Forward, row.startForward ? 0 : 1);
    EXPECT_EQ(w.doc.CurIndex, row.afterCommand);
    const Calls calls = w.Click();
    EXPECT_EQ(calls, Built(w.doc));
    EXPECT_EQ(PictureShown(w.doc), row.builds);
    EXPECT_EQ(w.doc.CurIndex, row.afterClick);
  }
}

TEST_P(Stepping, TheDirectionInForceChangesNothing) {
  Window w(GetParam(), 3);
  w.Click();
  CMForward(w.doc);
  EXPECT_EQ(w.doc.Forward, 1);
  EXPECT_EQ(w.doc.CurIndex, 1);
  // Only the first of these two switches the direction and takes CurIndex from 1 to 0. The second
  // finds it in force and must not wrap on to the end position.
  CMBackward(w.doc);
  CMBackward(w.doc);
  EXPECT_EQ(w.doc.Forward, 0);
  EXPECT_EQ(w.doc.CurIndex, 0);
}

TEST_P(Stepping, OneBitmapAlternatesWithTheEndPosition) {
  Window w(GetParam(), 1);
  // Two laps show that the end position leaves nothing behind that would change the next round.
  for (int lap = 0; lap < 2; ++lap) {
    SCOPED_TRACE("lap " + std::to_string(lap));
    Calls calls = w.Click();
    EXPECT_EQ(calls, Built(w.doc));
    EXPECT_EQ(w.doc.CurIndex, 1);
    EXPECT_EQ(PictureShown(w.doc), 0);
    calls = w.Click();
    EXPECT_EQ(calls, Riff() ? Built(w.doc) : kFailed);
    EXPECT_EQ(w.doc.CurIndex, 0);
    EXPECT_EQ(PictureShown(w.doc), Riff() ? 0 : -1);
  }
}

// Three bitmaps but only two bitmap records: the third cannot be built.
TEST_P(Stepping, AFailedBuildStillAdvancesForward) {
  Window w(GetParam(), 3, 2);
  w.Click();
  w.Click();
  // The third bitmap has no record, so both kinds fail here, unlike at the end position.
  EXPECT_EQ(w.Click(), kFailed);
  EXPECT_EQ(w.doc.CurIndex, 3);
  EXPECT_EQ(PictureShown(w.doc), 1);  // nothing repainted: bitmap 1 stays
  w.Click();                          // the end position
  EXPECT_EQ(w.doc.CurIndex, 0);
  const Calls calls = w.Click();
  EXPECT_EQ(calls, Built(w.doc));
  EXPECT_EQ(PictureShown(w.doc), 0);
}

TEST_P(Stepping, NoMovieLoadedClicksDoNothing) {
  ViewerDocument doc;
  FakeHost host;
  WMLButtonDown(doc, host);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(doc.CurIndex, 0);

  // A failed load leaves no movie either, whatever the direction.
  Window w(GetParam(), 3, false);
  // Two backward clicks leave CurIndex at 2, so the check after the failed load can tell a kept
  // value from a reset one.
  w.Click();
  w.Click();
  const std::int16_t before = w.doc.CurIndex;
  CMFileOpen(w.doc, w.host,
             OpenChoice{w.file.path() + ".missing", fixtures::FileNameFor(GetParam())});
  EXPECT_TRUE(w.Click().empty());
  EXPECT_EQ(w.doc.CurIndex, before);
}

TEST_P(Stepping, MenuStates) {
  using enum MenuEnable;
  using enum MenuCheck;
  struct Row {
    const char* when;
    bool forward;
    int clicks;
    MenuStates fork;
    MenuStates riff;
  };
  // The third state follows the picture: it is enabled while one is held, so RIFF movies keep it
  // at the end position and fork movies lose it. The five backward clicks end there after bitmap 0
  // was shown. The last two states mark forward and backward.
  const Row rows[] = {
      {"before the first picture",
       true,
       0,
       {Grayed, Grayed, Grayed, Checked, Unchecked},
       {Grayed, Grayed, Grayed, Checked, Unchecked}},
      {"backward, before the first picture",
       false,
       0,
       {Grayed, Grayed, Grayed, Unchecked, Checked},
       {Grayed, Grayed, Grayed, Unchecked, Checked}},
      {"a picture on screen",
       true,
       1,
       {Grayed, Grayed, Enabled, Checked, Unchecked},
       {Grayed, Grayed, Enabled, Checked, Unchecked}},
      {"after the end position",
       true,
       4,
       {Grayed, Grayed, Grayed, Checked, Unchecked},
       {Grayed, Grayed, Enabled, Checked, Unchecked}},
      {"backward, at the end position after a picture",
       false,
       5,
       {Grayed, Grayed, Grayed, Unchecked, Checked},
       {Grayed, Grayed, Enabled, Unchecked, Checked}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.when);
    Window w(GetParam(), 3, row.forward);
    for (int i = 0; i < row.clicks; ++i) w.Click();
    EXPECT_EQ(WMInitMenuPopup(w.doc), Riff() ? row.riff : row.fork);
  }
}

TEST(Step, MessagesOfTheBuilderComeFirst) {
  // A 2-bit bitmap, which the resource-fork builder refuses with its own message.
  const fixtures::Bytes fork = fixtures::BuildResourceFork(
      {{"VWCR", 1024, fixtures::CastData({fixtures::BitmapRecord(8, 2, 2, 2, 0)})},
       {"BITD", 1025, fixtures::Bytes(4, 0)}});
  TempFile file(fork, "TWOBIT.VWM");
  ViewerDocument doc;
  FakeHost host;
  CMFileOpen(doc, host, OpenChoice{file.path(), "TWOBIT.VWM"});
  host.Clear();
  WMLButtonDown(doc, host);
  // The builder's own message comes first and the general one after it, both inside the busy pair.
  EXPECT_EQ(host.calls,
            (Calls{"busy on", "message MakeDIBPicture: 16,256,32K,1670万色以外は表示できません",
                   kCannotDisplay, "busy off"}));
  // A refused bitmap is still passed, so the next click doesn't try it again.
  EXPECT_EQ(doc.CurIndex, 1);
}

TEST(AdjustScroller, RangesAreTheExcessInSixteenBits) {
  struct Row {
    std::int16_t picWidth, picHeight;
    std::int32_t clientWidth, clientHeight;
    std::int32_t xRange, yRange;
  };
  // Ranges are kept to 16 signed bits: -30000 - 5000 is -35000, and adding 65536 gives 30536.
  const Row rows[] = {
      {100, 100, 640, 480, -540, -380},  // smaller both ways: no scrolling
      {940, 480, 640, 480, 300, 0},      // 300 px wider than the client
      {640, 1000, 640, 480, 0, 520},     //
      {30000, 20, 0, 0, 30000, 20},      // minimised
      {-32768, 0, 1, 0, 32767, 0},       // a width read as negative wraps
      {32767, 0, 40000, 0, -7233, 0},    // so does a client wider than 16 bits
      {-30000, -30000, 5000, 0, 30536, -30000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.picWidth) + "x" + std::to_string(row.picHeight) + " in " +
                 std::to_string(row.clientWidth) + "x" + std::to_string(row.clientHeight));
    ViewerDocument doc;
    doc.PicWidth = row.picWidth;
    doc.PicHeight = row.picHeight;
    FakeHost host;
    host.client = {row.clientWidth, row.clientHeight};
    AdjustScroller(doc, host);
    const Calls want = {"range " + std::to_string(row.xRange) + " " + std::to_string(row.yRange),
                        "scroll 0 0", "invalidate erase"};
    EXPECT_EQ(host.calls, want);
    host.Clear();
    // A resize must lead to the same three calls as adjusting the scroller directly.
    WMSize(doc, host);
    EXPECT_EQ(host.calls, want);
  }
}

}  // namespace
}  // namespace vexil
