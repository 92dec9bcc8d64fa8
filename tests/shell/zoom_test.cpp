// Zoom draws every picture pixel as an exact block, the scroll ranges follow
// the zoomed size, and at 100 % on white the view is the one it always was.
#include "shell/zoom.h"

#include <QScrollBar>
#include <QTest>

#include "shell_harness.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;
using shell::PictureView;

// 5 x 3 pixels, each its own grey.
Bytes PatternMovie() {
  // One byte per pixel, 15 for 5 x 3. The values run from 8 to 14 * 16 + 8 = 232 in steps of 16,
  // so they stay within a byte and no two pixels match.
  Bytes pixels(15);
  for (std::size_t n = 0; n < pixels.size(); ++n) pixels[n] = static_cast<std::uint8_t>(n * 16 + 8);
  return BuildResourceFork(
      {{"VWCR", 1024, CastData({BitmapRecord(5, 3, 5, 8, -2)})}, {"BITD", 1025, pixels}});
}

// 800 bytes cover 40 x 20 at one byte each. The picture fits the window at 100 % and grows to 1280
// x 640 at 32, enough to need both scroll bars.
Bytes LargeMovie() {
  return BuildResourceFork({{"VWCR", 1024, CastData({BitmapRecord(40, 20, 40, 8, -2)})},
                            {"BITD", 1025, Bytes(800, 0x30)}});
}

}  // namespace

// Qt Test runs each private slot as a test. Each builds its own Harness, so zoom, background and
// scroll position don't carry over.
class ZoomTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test knows these two by name and runs them once, before the first test and after the last.
  void initTestCase() { UseTestSettings(); }
  void cleanupTestCase() { RemoveTestSettings(); }

  void zoomedPixelsAreExactBlocks() {
    Harness h;
    const TempFile movie(PatternMovie(), "pattern.vwm");
    h.Open(movie, "pattern.vwm");
    h.Click();
    const QImage picture = h.window.view().currentImage();
    QCOMPARE(picture.size(), QSize(5, 3));
    // Taken before any zoom, as the reference for the return to 100 % at the end.
    const QImage actual = h.Paint();
    const QRgb white = actual.pixel(0, 0);  // the picture is centred, away from the corner
    // Whole factors only, so integer division finds the source pixel: at 3, x = 0 to 2 come from
    // column 0 and x = 3 to 5 from column 1.
    for (const double zoom : {2.0, 3.0, 8.0, 32.0}) {
      h.window.view().setZoom(zoom);
      const QImage shown = h.Paint();
      const QPoint o = h.window.view().pictureOrigin();
      const int z = static_cast<int>(zoom);
      for (int y = 0; y < 3 * z && o.y() + y < shown.height(); ++y)
        for (int x = 0; x < 5 * z && o.x() + x < shown.width(); ++x)
          if (shown.pixel(o + QPoint(x, y)) != picture.pixel(x / z, y / z))
            QFAIL(qPrintable(QString("zoom %1: pixel %2,%3").arg(zoom).arg(x).arg(y)));
      // 5 * z is the first column past the right edge; it is read only if it lies inside the
      // painted image.
      if (o.x() + 5 * z < shown.width())
        QCOMPARE(shown.pixel(o + QPoint(5 * z, 0)), white);  // white beyond the picture
    }
    // Halving drops pixels instead of blending them.
    h.window.view().setZoom(0.5);
    const QImage half = h.Paint();
    const QPoint o = h.window.view().pictureOrigin();
    // Either pixel of a source pair may survive, so x = 1 accepts column 2 or 3. The fifth column
    // has no partner and is left out.
    for (int x = 0; x < 2; ++x)
      QVERIFY(half.pixel(o + QPoint(x, 0)) == picture.pixel(2 * x, 0) ||
              half.pixel(o + QPoint(x, 0)) == picture.pixel(2 * x + 1, 0));
    h.Key(Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(h.Paint(), actual);
  }

  void scrollRangesFollowTheZoomedSize() {
    Harness h;
    const TempFile movie(LargeMovie(), "large.vwm");
    h.Open(movie, "large.vwm");
    h.Click();
    PictureView& view = h.window.view();
    QScrollBar* across = view.horizontalScrollBar();
    QScrollBar* down = view.verticalScrollBar();
    QCOMPARE(across->maximum(), 0);  // 40 x 20 fits at 100 %
    view.setZoom(32);
    // The viewport is measured after zooming, since scroll bars that appear can shrink it.
    QCOMPARE(across->maximum(), 40 * 32 - view.viewport()->width());
    QCOMPARE(down->maximum(), 20 * 32 - view.viewport()->height());
    across->setValue(100);
    const QImage scrolled = h.Paint();
    // With 100 pixels scrolled off, the left edge falls in source column 100 / 32 = 3.
    QCOMPARE(scrolled.pixel(0, 0), view.currentImage().pixel(100 / 32, 0));
    view.setZoom(1);
    QCOMPARE(across->maximum(), 0);
    QCOMPARE(down->maximum(), 0);

    // Zoomed, a picture reaches beyond the 16-bit positions of actual size.
    const TempFile wide(
        BuildResourceFork({{"VWCR", 1024, CastData({BitmapRecord(2000, 2, 2000, 8, -2)})},
                           {"BITD", 1025, Bytes(4000, 0x30)}}),
        "wide.vwm");
    h.Open(wide, "wide.vwm");
    h.Click();
    view.setZoom(32);
    // 2000 * 32 = 64000, past the signed 16-bit limit of 32767.
    QCOMPARE(across->maximum(), 2000 * 32 - view.viewport()->width());
  }

  void fitFollowsTheWindow() {
    Harness h;
    const TempFile movie(LargeMovie(), "large.vwm");
    h.Open(movie, "large.vwm");
    h.Click();
    PictureView& view = h.window.view();
    h.Key(Qt::Key_9, Qt::ControlModifier);
    const QSize client = view.viewport()->size();
    QCOMPARE(view.zoom(), shell::FitFactor(40, 20, client.width(), client.height()));
    QVERIFY(view.zoomedSize().width() <= client.width());
    QVERIFY(view.zoomedSize().height() <= client.height());
    h.window.resize(h.window.width() + 200, h.window.height() + 200);
    // The resize may reach the view only through the event loop, so this retries, measuring the
    // viewport anew each time.
    QTRY_COMPARE(view.zoom(),
                 shell::FitFactor(40, 20, view.viewport()->width(), view.viewport()->height()));
    // An empty picture gives 1.0 rather than a division by zero.
    QCOMPARE(shell::FitFactor(0, 5, 100, 100), 1.0);
    QCOMPARE(shell::FitFactor(10000, 10, 100, 100), shell::kZoomSteps.front());
  }

  void backgroundsShowAroundThePicture() {
    Harness h;
    const TempFile movie(PatternMovie(), "pattern.vwm");
    h.Open(movie, "pattern.vwm");
    h.Click();
    const QImage white = h.Paint();
    h.window.action(shell::kCmBackgroundGrey)->trigger();
    QCOMPARE(h.Paint().pixel(50, 50), qRgb(0x80, 0x80, 0x80));
    h.window.action(shell::kCmBackgroundCheckerboard)->trigger();
    const QImage board = h.Paint();
    // Squares of 8 pixels: one step across changes the colour, and a further step down changes it
    // back.
    QVERIFY(board.pixel(20, 4) != board.pixel(28, 4));
    QCOMPARE(board.pixel(20, 4), board.pixel(28, 12));
    const QPoint o = h.window.view().pictureOrigin();
    QCOMPARE(board.pixel(o), white.pixel(o));  // the picture stays on top
    h.window.action(shell::kCmBackgroundWhite)->trigger();
    QCOMPARE(h.Paint(), white);
  }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file, not
// in a header.
QTEST_MAIN(ZoomTest)
#include "zoom_test.moc"
