// A picture with alpha of its own is drawn over the background the person
// chose: where it is clear the background shows, where it is partly clear
// the two are blended, so that the checkerboard shows the alpha.
#include <QRegularExpression>
#include <QTest>

#include "fixtures/six_on_movie.h"
#include "shell_harness.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;

}  // namespace

class AlphaViewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTestSettings(); }
  void cleanupTestCase() { RemoveTestSettings(); }

  void theBackgroundShowsThroughThePicture() {
    Harness h;
    const TempFile movie(BuildSixOnMovie(), "ALPHA.DIR");
    h.Open(movie, "ALPHA.DIR");
    h.Click();  // position 0: 7 x 5, alpha 0 at its top-left, 200 at its bottom-right
    QVERIFY(h.window.view().currentImage().hasAlphaChannel());
    // The facts say where the alpha and the pixels come from.
    const QString facts = h.window.factsText();
    QVERIFY2(facts.contains(QRegularExpression("Alpha: (alfa|plane)")), qPrintable(facts));
    QVERIFY2(facts.contains("Pixels from: bitd-"), qPrintable(facts));
    const QPoint at = h.window.view().pictureOrigin();
    const auto on = [&](const QImage& shown, int x, int y) {
      return shown.pixel(at + QPoint(x, y));
    };
    const QImage onWhite = h.Paint();
    h.window.action(shell::kCmBackgroundGrey)->trigger();
    const QImage onGrey = h.Paint();
    h.window.action(shell::kCmBackgroundCheckerboard)->trigger();
    const QImage onBoard = h.Paint();
    // Clear: the background itself, whichever it is.
    QCOMPARE(on(onWhite, 0, 0), qRgb(0xFF, 0xFF, 0xFF));
    QCOMPARE(on(onGrey, 0, 0), qRgb(0x80, 0x80, 0x80));
    const QRgb square = onBoard.pixel(at);
    QVERIFY(square == qRgb(0xFF, 0xFF, 0xFF) || square == qRgb(0xCC, 0xCC, 0xCC));
    // Partly clear: neither the background nor the same on both.
    QVERIFY(on(onWhite, 6, 4) != on(onGrey, 6, 4));
    QVERIFY(on(onGrey, 6, 4) != qRgb(0x80, 0x80, 0x80));
    // Beyond the picture nothing changed.
    QCOMPARE(onGrey.pixel(1, 1), qRgb(0x80, 0x80, 0x80));
  }
};

QTEST_MAIN(AlphaViewTest)
#include "alpha_view_test.moc"
