#include "viewer/show_position.h"

#include <gtest/gtest.h>

#include "core/viewer_movies.h"
#include "fixtures/fake_host.h"
#include "fixtures/temp_file.h"
#include "viewer/opening.h"
#include "viewer/stepping.h"

namespace vexil {
namespace {

using fixtures::FakeHost;
using fixtures::MovieKind;
using fixtures::PictureShown;
using fixtures::TempFile;

struct Opened {
  Opened(MovieKind kind, int bitmaps)
      : file(fixtures::MovieBytes(kind, bitmaps, bitmaps), fixtures::FileNameFor(kind)) {
    CMFileOpen(doc, host, OpenChoice{file.path(), fixtures::FileNameFor(kind)});
  }
  TempFile file;
  ViewerDocument doc;
  FakeHost host;
};

// Going to a position and then clicking gives what clicking on from that
// position gives, in both directions and at both ends, for both kinds.
TEST(ShowPosition, LeavesTheStateAClickWouldLeave) {
  for (const MovieKind kind : {MovieKind::ResourceFork, MovieKind::Riff}) {
    for (const bool forward : {true, false}) {
      for (const int target : {0, 2, 4}) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " forward "
                                        << forward << " target " << target);
        Opened shown(kind, 5);
        Opened clicked(kind, 5);
        if (!forward) {
          CMBackward(shown.doc);
          CMBackward(clicked.doc);
        }
        ASSERT_TRUE(ShowPosition(shown.doc, shown.host, target));
        EXPECT_EQ(PictureShown(shown.doc), target);
        EXPECT_EQ(ShownPosition(shown.doc), target);
        // Clicks until the same bitmap is on screen the ordinary way.
        for (int guard = 0; guard < 12 && PictureShown(clicked.doc) != target; ++guard)
          WMLButtonDown(clicked.doc, clicked.host);
        EXPECT_EQ(shown.doc.CurIndex, clicked.doc.CurIndex);
        EXPECT_EQ(shown.doc.Forward, clicked.doc.Forward);
        WMLButtonDown(shown.doc, shown.host);
        WMLButtonDown(clicked.doc, clicked.host);
        EXPECT_EQ(PictureShown(shown.doc), PictureShown(clicked.doc));
      }
    }
  }
}

TEST(ShowPosition, RefusesPositionsThatNameNoBitmap) {
  Opened opened(MovieKind::ResourceFork, 3);
  for (const int position : {-1, 3, 40000}) {
    EXPECT_FALSE(ShowPosition(opened.doc, opened.host, position));
    EXPECT_EQ(opened.doc.CurIndex, 0);
    EXPECT_FALSE(opened.doc.PicturePresent());
  }
  ViewerDocument empty;
  FakeHost host;
  EXPECT_FALSE(ShowPosition(empty, host, 0));
  EXPECT_TRUE(host.calls.empty());
}

// The end position is shown after the last bitmap going forward, and going
// backward from the first.
TEST(ShowPosition, ShownPositionFollowsTheDirection) {
  ViewerDocument doc;
  doc.BitmapCount = 4;
  doc.CurIndex = 0;
  EXPECT_EQ(ShownPosition(doc), 4);
  doc.CurIndex = 3;
  EXPECT_EQ(ShownPosition(doc), 2);
  doc.Forward = 0;
  EXPECT_EQ(ShownPosition(doc), 3);
  doc.CurIndex = 4;
  EXPECT_EQ(ShownPosition(doc), 4);
}

}  // namespace
}  // namespace vexil
