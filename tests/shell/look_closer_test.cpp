// Looking closer: the picture centred, zoom that keeps the pixel under the
// pointer in place, Fit's whole factors, the pixel under the pointer in the
// status bar, the colour table window and its files, full screen and the
// slideshow.
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>

#include "bmp/dib.h"
#include "document/byte_order.h"
#include "export/palette_files.h"
#include "shell/palette_window.h"
#include "shell/pixel_probe.h"
#include "shell/slideshow.h"
#include "shell/window_dialogs.h"
#include "shell/zoom.h"
#include "shell_harness.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;
using shell::PictureView;
namespace fs = std::filesystem;

// width x height pixels of 8 bits, pixel (x, y) = (x + 3 y) mod 256, grey
// table; a second bitmap of 16 bits.
Bytes GridMovie(std::int16_t width, std::int16_t height) {
  Bytes pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<std::size_t>(y * width + x)] =
          static_cast<std::uint8_t>((x + 3 * y) % 256);
  return BuildResourceFork(
      {{"VWCR", 1024,
        CastData({BitmapRecord(width, height, width, 8, -2), BitmapRecord(4, 2, 8, 16, 0)})},
       {"BITD", 1025, pixels},
       {"BITD", 1026, Bytes(16, 0x21)}});
}

void Wheel(QWidget* viewport, QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
  QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &event);
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

class LookCloserTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTestSettings(); }
  void cleanupTestCase() { RemoveTestSettings(); }

  void aSmallPictureIsCentredAndALargeOneStartsAtItsCorner() {
    Harness h;
    const TempFile movie(GridMovie(40, 20), "grid.vwm");
    h.Open(movie, "grid.vwm");
    h.Click();
    PictureView& view = h.window.view();
    const QSize client = view.viewport()->size();
    QCOMPARE(view.pictureOrigin(), QPoint((client.width() - 40) / 2, (client.height() - 20) / 2));
    QCOMPARE(view.pixelAt(view.pictureOrigin()), std::optional<QPoint>(QPoint(0, 0)));
    QCOMPARE(view.pixelAt(view.pictureOrigin() - QPoint(1, 0)), std::nullopt);
    QCOMPARE(view.pixelAt(view.pictureOrigin() + QPoint(39, 19)),
             std::optional<QPoint>(QPoint(39, 19)));
    QCOMPARE(view.pixelAt(view.pictureOrigin() + QPoint(40, 0)), std::nullopt);
    // Larger than the window across only: centred down, scrolled across.
    view.setZoom(32);
    QCOMPARE(view.pictureOrigin().x(), -view.horizontalScrollBar()->value());
    QCOMPARE(view.pictureOrigin().y(), 0);
    view.setZoom(1);
  }

  // Ctrl+wheel and + / - keep the picture pixel under the pointer where it
  // is once the picture is larger than the window; while it fits it stays
  // centred. The plain wheel scrolls and leaves the zoom.
  void zoomKeepsThePixelUnderThePointer() {
    Harness h;
    const TempFile movie(GridMovie(400, 300), "grid.vwm");
    h.Open(movie, "grid.vwm");
    h.Click();
    PictureView& view = h.window.view();
    view.setZoom(2);
    QVERIFY(view.zoomedSize().width() > view.viewport()->width());
    QVERIFY(view.zoomedSize().height() > view.viewport()->height());
    view.horizontalScrollBar()->setValue(300);
    view.verticalScrollBar()->setValue(200);
    // The middle of a pixel, so that rounding cannot move it to the next.
    const QPoint at(101, 75);
    const std::optional<QPoint> pixel = view.pixelAt(at);
    QCOMPARE(pixel,
             std::optional<QPoint>(QPoint((at.x() + view.horizontalScrollBar()->value()) / 2,
                                          (at.y() + view.verticalScrollBar()->value()) / 2)));
    QVERIFY(view.horizontalScrollBar()->value() > 0 && view.verticalScrollBar()->value() > 0);
    for (const double expected : {3.0, 4.0, 5.0}) {
      Wheel(view.viewport(), at, 120, Qt::ControlModifier);
      QCOMPARE(view.zoom(), expected);
      QCOMPARE(view.pixelAt(at), pixel);
    }
    Wheel(view.viewport(), at, -120, Qt::ControlModifier);
    QCOMPARE(view.zoom(), 4.0);
    QCOMPARE(view.pixelAt(at), pixel);
    const int down = view.verticalScrollBar()->value();
    Wheel(view.viewport(), at, -120, {});
    QCOMPARE(view.zoom(), 4.0);
    QVERIFY(view.verticalScrollBar()->value() > down);

    // Zoomed out until it fits, the picture is centred again.
    for (int n = 0; n < 4; ++n) Wheel(view.viewport(), at, -120, Qt::ControlModifier);
    QCOMPARE(view.zoom(), 0.5);
    const QSize client = view.viewport()->size();
    QCOMPARE(view.pictureOrigin(), QPoint((client.width() - 200) / 2, (client.height() - 150) / 2));

    // The keys zoom about the pointer when it is over the view.
    // Away from the edges, which no scrolling goes past.
    view.setZoom(3);
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() / 2);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    const QPoint other = view.viewport()->rect().center() + QPoint(31, 11);
    QCursor::setPos(view.viewport()->mapToGlobal(other));
    if (view.viewport()->mapFromGlobal(QCursor::pos()) != other)
      QSKIP("this platform does not move the pointer");
    const std::optional<QPoint> under = view.pixelAt(other);
    h.Key(Qt::Key_Plus);
    QCOMPARE(view.zoom(), 4.0);
    QCOMPARE(view.pixelAt(other), under);
    h.Key(Qt::Key_Minus);
    h.Key(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(view.zoom(), 2.0);
    QCOMPARE(view.pixelAt(other), under);
  }

  void fitShrinksLargePicturesAndEnlargesSmallOnesByWholeFactors() {
    const struct {
      int width, height, clientWidth, clientHeight;
      double factor;
    } cases[] = {
        {40, 20, 640, 480, 16},   // 16 across, 24 down: the smaller
        {100, 100, 250, 260, 2},  // 2.5 is not whole
        {100, 100, 199, 400, 1},  // 1.99: actual size
        {1000, 500, 500, 500, 0.5},
        {300, 10, 299, 480, 299.0 / 300},  // just too large: shrunk exactly
        {1, 1, 1000, 1000, 32},            // the largest step
        {100000, 10, 100, 100, shell::kZoomSteps.front()},
        {0, 5, 100, 100, 1},
    };
    for (const auto& c : cases)
      QCOMPARE(shell::FitFactor(c.width, c.height, c.clientWidth, c.clientHeight), c.factor);
  }

  void thePixelUnderThePointerIsInTheStatusBar() {
    Harness h;
    const TempFile movie(GridMovie(40, 20), "grid.vwm");
    h.Open(movie, "grid.vwm");
    h.Click();
    PictureView& view = h.window.view();
    const QPoint at = view.pictureOrigin() + QPoint(7, 2);
    QTest::mouseMove(view.viewport(), at);
    const QRgb colour = view.currentImage().pixel(7, 2);
    QTRY_COMPARE(h.window.pixelText(), shell::PixelProbeText(QPoint(7, 2), 7 + 3 * 2, colour));
    QVERIFY(h.window.pixelText().startsWith("x 7, y 2  ·  index 13  ·  RGB "));
    QVERIFY(h.window.pixelText().endsWith("alpha 255"));
    // Off the picture, nothing is said.
    QTest::mouseMove(view.viewport(), view.pictureOrigin() - QPoint(3, 3));
    QTRY_COMPARE(h.window.pixelText(), QString());
    // A picture above 8 bits has no index.
    QTest::mouseMove(view.viewport(), at);
    QTRY_VERIFY(!h.window.pixelText().isEmpty());
    h.Click();  // the 16-bit picture: nothing said of the one before
    QVERIFY(!h.window.pixelText().contains("index"));
    QTest::mouseMove(view.viewport(), view.pictureOrigin() + QPoint(1, 1));
    QTRY_VERIFY(h.window.pixelText().startsWith("x 1, y 1  ·  RGB "));
  }

  void paletteIndexIsReadFromEveryDepthAndOrder() {
    // A 3 x 2 DIB of each depth, bottom-up unless said.
    const auto header = [](std::uint16_t bitCount, std::int32_t height, std::uint32_t compression) {
      std::vector<std::uint8_t> h(dib::kInfoHeaderSize, 0);
      WriteLE32(h, dib::kBiSize, dib::kInfoHeaderSize);
      WriteLE32(h, dib::kBiWidth, 3);
      WriteLE32(h, dib::kBiHeight, static_cast<std::uint32_t>(height));
      WriteLE16(h, dib::kBiBitCount, bitCount);
      WriteLE32(h, dib::kBiCompression, compression);
      return h;
    };
    // Rows of 4 bytes: the bottom row first.
    const std::vector<std::uint8_t> bits{0b1010'0000, 0x12, 0x34, 0x56,
                                         0b0100'0000, 0xAB, 0xCD, 0xEF};
    const struct {
      std::uint16_t bitCount;
      std::int32_t height;
      std::uint32_t compression;
      QPoint pixel;
      std::optional<int> index;
    } cases[] = {
        {1, 2, dib::kBiRgb, {0, 1}, 1},
        {1, 2, dib::kBiRgb, {1, 1}, 0},
        {1, 2, dib::kBiRgb, {1, 0}, 1},
        {1, -2, dib::kBiRgb, {2, 0}, 1},
        {4, 2, dib::kBiRgb, {0, 0}, 4},
        {4, 2, dib::kBiRgb, {1, 0}, 0},
        {4, -2, dib::kBiRgb, {2, 1}, 0xA},
        {8, 2, dib::kBiRgb, {2, 0}, 0xCD},
        {8, -2, dib::kBiRgb, {1, 1}, 0xAB},
        {8, 2, dib::kBiRgb, {3, 0}, std::nullopt},  // beyond the width
        {8, 2, dib::kBiRgb, {0, 2}, std::nullopt},  // below the last row
        {8, 2, dib::kBiRle8, {0, 0}, std::nullopt},
        {24, 2, dib::kBiRgb, {0, 0}, std::nullopt},
    };
    for (const auto& c : cases)
      QCOMPARE(shell::DibPaletteIndex(header(c.bitCount, c.height, c.compression), bits, c.pixel),
               c.index);
    // Rows the block does not hold give nothing.
    QCOMPARE(shell::DibPaletteIndex(header(8, 2, dib::kBiRgb), std::span(bits).first(3), {1, 0}),
             std::nullopt);
  }

  void theColourTableFollowsThePictureAndIsSavedInThreeFormats() {
    Harness h;
    const TempFile movie(GridMovie(40, 20), "grid.vwm");
    h.Open(movie, "grid.vwm");
    h.Click();
    h.window.action(shell::kCmColourTable)->trigger();
    shell::PaletteWindow& table = h.window.colourTable();
    QVERIFY(table.isVisible());
    const std::vector<std::uint32_t> colours =
        DibColourTable(h.window.document().hDibHeader.bytes());
    QCOMPARE(colours.size(), std::size_t{256});
    QVERIFY(table.swatches().colours() == colours);
    QVERIFY2(table.summary().endsWith("of grid.vwm: 256 colours"), qPrintable(table.summary()));
    QCOMPARE(table.swatches().entryAt({shell::PaletteSwatches::kCell * 3 + 2, 1}),
             std::optional<int>(3));
    QCOMPARE(table.swatches().entryAt({2, shell::PaletteSwatches::kCell * 16 + 2}), std::nullopt);
    // The entry under the pointer is named with its colour.
    {
      const QPointF at(shell::PaletteSwatches::kCell * 3 + 2, 1);
      QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(const_cast<shell::PaletteSwatches*>(&table.swatches()), &move);
      const std::uint32_t rgb = colours[3];
      QCOMPARE(table.entryText(),
               QStringLiteral("Index 3: RGB %1, %2, %3 (#%4)")
                   .arg(rgb >> 16 & 0xFF)
                   .arg(rgb >> 8 & 0xFF)
                   .arg(rgb & 0xFF)
                   .arg(QString::number(rgb & 0xFFFFFF, 16).rightJustified(6, '0').toUpper()));
    }

    const TempDir dir;
    for (const auto& [file, format] :
         {std::pair{"t.act", PaletteFileFormat::Act}, std::pair{"t.GPL", PaletteFileFormat::Gpl},
          std::pair{"t.pal", PaletteFileFormat::Pal}, std::pair{"plain", PaletteFileFormat::Act}}) {
      QString error;
      QVERIFY2(table.SaveTo(QString::fromStdString((dir.path() / file).string()), error),
               qPrintable(error));
      const fs::path written =
          std::string(file) == "plain" ? dir.path() / "plain.act" : dir.path() / file;
      const std::vector<std::uint8_t> expected =
          PaletteFileBytes(format, colours, table.summary().section(':', 0, 0).toStdString());
      QCOMPARE(FileBytes(written), std::string(expected.begin(), expected.end()));
    }
    QString error;
    QVERIFY(!table.SaveTo(QString::fromStdString((dir.path() / "t.txt").string()), error));
    QVERIFY(error.contains(".act, .gpl or .pal"));
    // Save offers a name after the movie and the picture (a grey ramp is not
    // one of the movie's palettes, which Export All names), in the folder
    // last saved to.
    QString offered;
    table.setSaveChooser([&](QWidget*, const QString& suggested) {
      offered = suggested;
      return std::optional<QString>();
    });
    table.saveAs();
    QVERIFY2(QFileInfo(offered).fileName().startsWith("grid-0000-palette."), qPrintable(offered));
    QVERIFY2(offered.endsWith(".act") || offered.endsWith(".gpl") || offered.endsWith(".pal"),
             qPrintable(offered));
    QCOMPARE(QFileInfo(offered).absolutePath(), shell::LastSaveFolder());
    QVERIFY(!table.SaveTo(QString::fromStdString((dir.path() / "none" / "t.act").string()), error));
    QVERIFY(!error.isEmpty());

    // The next picture has 16 bits, and no table.
    h.Click();
    QVERIFY(table.swatches().colours().empty());
    QCOMPARE(table.summary(), QString("The picture on screen has no colour table."));
  }

  void f11TogglesFullScreen() {
    Harness h;
    QVERIFY(!h.window.isFullScreen());
    h.Key(Qt::Key_F11);
    QTRY_VERIFY(h.window.isFullScreen());
    QVERIFY(h.window.action(shell::kCmFullScreen)->isChecked());
    h.Key(Qt::Key_F11);
    QTRY_VERIFY(!h.window.isFullScreen());
    QVERIFY(!h.window.action(shell::kCmFullScreen)->isChecked());
    // Escape leaves full screen too, and is harmless in a normal window.
    h.Key(Qt::Key_F11);
    QTRY_VERIFY(h.window.isFullScreen());
    h.Key(Qt::Key_Escape);
    QTRY_VERIFY(!h.window.isFullScreen());
    QVERIFY(!h.window.action(shell::kCmFullScreen)->isChecked());
    h.Key(Qt::Key_Escape);
    QVERIFY(!h.window.isFullScreen());
  }

  // The show steps as clicks do, at the interval chosen (offered again next
  // time), and any key ends it without doing what it would otherwise do.
  void theSlideshowStepsUntilAKeyIsPressed() {
    Harness h;
    const TempFile movie(MovieBytes(MovieKind::Riff, 5), FileNameFor(MovieKind::Riff));
    h.Open(movie, FileNameFor(MovieKind::Riff));
    h.interval.reset();  // cancelled: no show
    h.window.action(shell::kCmSlideshow)->trigger();
    QCOMPARE(h.lastInterval, 3000);
    QVERIFY(!h.window.slideshow().running());

    h.interval = 30;
    h.window.action(shell::kCmSlideshow)->trigger();
    QVERIFY(h.window.slideshow().running());
    QTRY_VERIFY(h.shown() >= 2);
    h.Key(Qt::Key_Right);
    QVERIFY(!h.window.slideshow().running());
    const int stoppedAt = h.shown();
    QTest::qWait(120);
    QCOMPARE(h.shown(), stoppedAt);  // neither the key nor the timer stepped

    h.window.action(shell::kCmSlideshow)->trigger();
    QCOMPARE(h.lastInterval, 30);
    QVERIFY(h.window.slideshow().running());
    // Keys of another window (a message box a step showed) are its own.
    QWidget box;
    box.show();
    QTest::keyClick(&box, Qt::Key_Return);
    QVERIFY(h.window.slideshow().running());
    h.Key(Qt::Key_Escape);
    QVERIFY(!h.window.slideshow().running());
    QVERIFY(h.messages.empty());
  }
};

QTEST_MAIN(LookCloserTest)
#include "look_closer_test.moc"
