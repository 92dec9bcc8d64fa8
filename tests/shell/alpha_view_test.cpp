// A picture with alpha of its own is drawn over the background the person
// chose: where it is clear the background shows, where it is partly clear
// the two are blended, so that the checkerboard shows the alpha.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "fixtures/six_on_movie.h"
#include "shell/cast_sheet_model.h"
#include "shell/window_dialogs.h"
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

  // The thumbnail lies on the background chosen for the view too.
  void theThumbnailShowsTheBackgroundChosen() {
    Harness h;
    const TempFile movie(BuildSixOnMovie(), "ALPHA.DIR");
    h.Open(movie, "ALPHA.DIR");
    QListView& list = h.window.castList();
    const QModelIndex first = h.window.castModel().index(0);
    h.window.castModel().data(first, Qt::DecorationRole);
    QTRY_VERIFY(h.window.castModel().data(first, shell::CastSheetModel::kLoadedRole).toBool());
    const QRect cell = list.visualRect(first);
    const QSize size = h.window.castModel().data(first, Qt::DecorationRole).value<QImage>().size();
    const QSize square = list.iconSize();
    // The clear top-left pixel of the thumbnail, in the middle of its square
    // at the top of the cell.
    const QPoint clear(
        cell.left() + (cell.width() - square.width()) / 2 + (square.width() - size.width()) / 2,
        cell.top() + 4 + (square.height() - size.height()) / 2);
    h.window.action(shell::kCmBackgroundGrey)->trigger();
    QCOMPARE(list.viewport()->grab().toImage().pixel(clear), qRgb(0x80, 0x80, 0x80));
    h.window.action(shell::kCmBackgroundWhite)->trigger();
    QCOMPARE(list.viewport()->grab().toImage().pixel(clear), qRgb(0xFF, 0xFF, 0xFF));
  }

  // Save As offers PNG for a picture with alpha, which BMP would lose.
  void saveAsOffersPngForAlpha() {
    for (const bool alpha : {true, false}) {
      QString filter;
      QString file;
      QTimer::singleShot(100, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
          if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible()) {
            filter = dialog->selectedNameFilter();
            file = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            dialog->reject();
          }
      });
      QVERIFY(!shell::RunSaveDialog(nullptr, QDir::temp().filePath("ALPHA-0000.bmp"), alpha));
      QCOMPARE(filter.contains("png", Qt::CaseInsensitive), alpha);
      QCOMPARE(file, alpha ? QString("ALPHA-0000.png") : QString("ALPHA-0000.bmp"));
    }
  }
};

QTEST_MAIN(AlphaViewTest)
#include "alpha_view_test.moc"
