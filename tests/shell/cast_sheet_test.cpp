// The cast sheet: a row for every bitmap at once, thumbnails only for rows on
// screen, made off the UI thread and equal to the picture scaled; choosing a
// row shows that bitmap with the same build as a step.
#include <QDockWidget>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QWheelEvent>

#include "shell/cast_sheet_model.h"
#include "shell/dib_image.h"
#include "shell/picture_sheet.h"
#include "shell_harness.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;
using shell::CastSheetModel;

// count 8 x 2 grey-ramp bitmaps.
Bytes ManyBitmaps(int count) {
  std::vector<CastRecord> records;
  std::vector<Resource> resources;
  for (int n = 0; n < count; ++n) records.push_back(BitmapRecord(8, 2, 8, 8, -2));
  resources.push_back({"VWCR", 1024, CastData(records)});
  for (int n = 0; n < count; ++n)
    resources.push_back(
        {"BITD", static_cast<std::int16_t>(1025 + n), Bytes(16, static_cast<std::uint8_t>(n))});
  return BuildResourceFork(resources);
}

// A 200 x 100 picture of varied pixels, larger than a thumbnail, and a 6 x 3
// one, smaller.
Bytes LargeAndSmall() {
  Bytes large(200 * 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      large[static_cast<std::size_t>(y * 200 + x)] = static_cast<std::uint8_t>(x * 3 + y * 7);
  return BuildResourceFork(
      {{"VWCR", 1024, CastData({BitmapRecord(200, 100, 200, 8, -2), BitmapRecord(6, 3, 6, 8, -2)})},
       {"BITD", 1025, large},
       {"BITD", 1026, Bytes(18, 0x40)}});
}

QImage ThumbnailOf(CastSheetModel& model, int row) {
  const QModelIndex index = model.index(row);
  model.data(index, Qt::DecorationRole);  // asks for it, as a view painting the row does
  if (!QTest::qWaitFor([&] { return model.data(index, CastSheetModel::kLoadedRole).toBool(); },
                       5000))
    return {};
  return model.data(index, Qt::DecorationRole).value<QImage>();
}

}  // namespace

class CastSheetTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTestSettings(); }
  void cleanupTestCase() { RemoveTestSettings(); }

  void opensAtOnceAndLoadsOnlyWhatIsShown() {
    Harness h;
    const TempFile movie(ManyBitmaps(5000), "many.vwm");
    h.Open(movie, "many.vwm");
    CastSheetModel& model = h.window.castModel();
    QCOMPARE(model.rowCount(), 5000);
    QVERIFY(h.window.castDock().isVisible());
    QVERIFY(QTest::qWaitFor(
        [&] { return model.data(model.index(0), CastSheetModel::kLoadedRole).toBool(); }, 5000));
    // Only about a screenful has been built.
    const auto loadedRows = [&] {
      int loaded = 0;
      for (int n = 0; n < 5000; ++n)
        loaded += model.data(model.index(n), CastSheetModel::kLoadedRole).toBool() ? 1 : 0;
      return loaded;
    };
    QTest::qWait(200);
    QVERIFY(loadedRows() < 100);
    QVERIFY(!model.data(model.index(4998), CastSheetModel::kLoadedRole).toBool());
    QCOMPARE(model.data(model.index(7), Qt::DisplayRole).toString().section('\n', 0, 0),
             QString("8  #1032"));  // positions count from 1
    // The last row loads when it is scrolled to.
    h.window.castList().scrollToBottom();
    QVERIFY(QTest::qWaitFor(
        [&] { return model.data(model.index(4998), CastSheetModel::kLoadedRole).toBool(); }, 5000));
    QVERIFY(loadedRows() < 200);
    QCOMPARE(model.data(model.index(4998), Qt::DisplayRole).toString().section('\n', 1),
             QString::fromUtf8("8×2 8-bit"));
  }

  void choosingARowShowsThatBitmapAsAStepWould() {
    for (const MovieKind kind : {MovieKind::ResourceFork, MovieKind::Riff}) {
      for (const bool forward : {true, false}) {
        Harness h;
        const TempFile movie(MovieBytes(kind, 5), FileNameFor(kind));
        h.Open(movie, FileNameFor(kind));
        if (!forward) h.window.action(kCmBackward)->trigger();
        QListView& list = h.window.castList();
        QTest::qWait(50);
        const QRect cell = list.visualRect(h.window.castModel().index(3));
        QVERIFY(!cell.isEmpty());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(h.shown(), 3);
        QCOMPARE(h.window.view().content(), shell::PictureView::Content::Picture);
        h.Paint();
        QVERIFY(h.window.windowTitle().contains("[ " + QString::number(forward ? 4 : 3) + "/5 ]"));
        h.Click();  // and on from there in the direction in force
        QCOMPARE(h.shown(), forward ? 4 : 2);
      }
    }
  }

  void thumbnailsEqualThePictureScaled() {
    Harness h;
    const TempFile movie(LargeAndSmall(), "two.vwm");
    h.Open(movie, "two.vwm");
    for (const int row : {0, 1}) {
      const QImage thumbnail = ThumbnailOf(h.window.castModel(), row);
      h.window.ShowBitmap(row);
      const QImage picture = h.window.view().currentImage();
      QVERIFY(!picture.isNull());
      const QImage expected =
          row == 0 ? picture.scaled(64, 64, Qt::KeepAspectRatio, Qt::FastTransformation) : picture;
      QCOMPARE(thumbnail.size(), row == 0 ? QSize(64, 32) : QSize(6, 3));
      QCOMPARE(thumbnail, expected);
    }
  }

  // Thumbnails asked for in one movie never land in the next one.
  void anotherMovieStartsTheThumbnailsOver() {
    Harness h;
    const TempFile first(ManyBitmaps(300), "first.vwm");
    const TempFile second(MovieBytes(MovieKind::Riff, 2), "SECOND.MMM");
    h.Open(first, "first.vwm");
    shell::CastSheetModel& model = h.window.castModel();
    // Newest first: rows 0 and 1 are being built when the next movie opens.
    for (int row = 299; row >= 0; --row) model.data(model.index(row), Qt::DecorationRole);
    h.Open(second, "SECOND.MMM");
    QCOMPARE(model.rowCount(), 2);
    const QImage thumbnail = ThumbnailOf(model, 1);
    h.window.ShowBitmap(1);
    QCOMPARE(thumbnail, h.window.view().currentImage());
    QTest::qWait(100);  // late results of the first movie, if any, arrive now
    QCOMPARE(model.data(model.index(1), Qt::DecorationRole).value<QImage>(), thumbnail);
    QCOMPARE(model.rowCount(), 2);
  }

  // The sheet stays where the person had it, its check mark with it, and
  // shows that no movie is loaded by being empty.
  void aFailedOpenEmptiesTheSheet() {
    Harness h;
    const TempFile movie(MovieBytes(MovieKind::ResourceFork, 3), "MOVIE.VWM");
    h.Open(movie, "MOVIE.VWM");
    QCOMPARE(h.window.castModel().rowCount(), 3);
    const TempFile junk(Bytes(300, 0x5A), "junk.vwm");
    h.Open(junk, "junk.vwm");
    QCOMPARE(h.window.castModel().rowCount(), 0);
    QVERIFY(h.window.castDock().isVisible());
    QVERIFY(h.window.castDock().toggleViewAction()->isChecked());
  }

  // Small, medium and large, from View and from Ctrl and the wheel; the
  // thumbnails are made again at the size, and every label's size and depth
  // line fits its cell.
  void thumbnailsComeInThreeSizes() {
    const TempFile movie(LargeAndSmall(), "movie.vwm");
    Harness h;
    h.Open(movie, "movie.vwm");
    QListView& list = h.window.castList();
    QCOMPARE(list.iconSize(), QSize(64, 64));
    h.window.action(shell::kCmThumbnailsLarge)->trigger();
    QCOMPARE(list.iconSize(), QSize(128, 128));
    QCOMPARE(ThumbnailOf(h.window.castModel(), 0).size(), QSize(128, 64));
    QWheelEvent down(QPointF(5, 5), list.viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list.viewport(), &down);
    QCoreApplication::sendEvent(list.viewport(), &down);
    QCOMPARE(list.iconSize(), QSize(32, 32));
    QVERIFY(h.window.action(shell::kCmThumbnailsSmall)->isChecked());
    QCOMPARE(ThumbnailOf(h.window.castModel(), 0).size(), QSize(32, 16));
    for (const int edge : shell::PictureSheet::kThumbnailEdges) {
      h.window.pictureSheet().setThumbnailEdge(edge);
      const QString sizeLine = QStringLiteral("32767\u00d732767 32-bit");
      QVERIFY(list.fontMetrics().horizontalAdvance(sizeLine) <= list.gridSize().width() - 8);
      QVERIFY(list.gridSize().height() >= edge + 2 * list.fontMetrics().lineSpacing());
    }
  }

  // The selection is a frame around the cell: the thumbnail's own pixels
  // keep their colours; the filter says how many match.
  void theSelectionIsAFrameAndTheFilterCounts() {
    const TempFile movie(LargeAndSmall(), "movie.vwm");
    Harness h;
    h.Open(movie, "movie.vwm");
    QListView& list = h.window.castList();
    ThumbnailOf(h.window.castModel(), 0);
    ThumbnailOf(h.window.castModel(), 1);
    // The middle of the thumbnail's square, which holds the 64 x 32 picture,
    // away from the cell's edges.
    const auto middleOf = [&](int row) {
      const QRect cell = list.visualRect(h.window.castModel().index(row));
      return QRect(cell.center().x() - 24, cell.top() + 8, 48, 48);
    };
    list.clearSelection();
    const QImage before = list.viewport()->grab().toImage();
    list.selectionModel()->select(h.window.castModel().index(0), QItemSelectionModel::Select);
    const QImage after = list.viewport()->grab().toImage();
    const QRect inside = middleOf(0);
    const QImage square = before.copy(inside);
    QVERIFY(square.pixel(0, 0) != square.pixel(24, 24) ||
            square.pixel(24, 24) != square.pixel(24, 23));  // the picture is in there
    QCOMPARE(after.copy(inside), square);
    QVERIFY(after != before);  // the frame
    h.window.castFilterBox().setText("2");
    QCOMPARE(h.window.pictureSheet().matchText(), QStringLiteral("1 of 2"));
    h.window.castFilterBox().clear();
    QCOMPARE(h.window.pictureSheet().matchText(), QString());
  }
};

QTEST_MAIN(CastSheetTest)
#include "cast_sheet_test.moc"
