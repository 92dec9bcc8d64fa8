// Under a real X server (started by x11_screen_test.sh): the viewer opens a
// movie, steps by keys, and the picture's own pixels are read back from the
// server's screen where the view shows them; a failed open leaves the old
// picture on screen and tells the truth elsewhere; the cast sheet is moved
// through by keys once clicked; after one movie and then another, every
// panel speaks of the second while the first one's picture stays until the
// click; the right button on a thumbnail opens its menu; a shape member is
// drawn on the screen and a text member's menu opens under the right button.
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "fixtures/member_builder.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/sound_builder.h"
#include "shell/cast_sheet.h"
#include "shell/cast_sheet_model.h"
#include "shell/member_sheet.h"
#include "shell/member_view.h"
#include "shell/sound_panel.h"
#include "shell/sound_sheet.h"
#include "shell_harness.h"
#include "viewer/show_position.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;

constexpr int kWidth = 48;
constexpr int kHeight = 24;

// Three 8-bit system-palette pictures, each its own pattern of stripes.
Bytes StripedMovie() {
  std::vector<CastRecord> records;
  std::vector<Resource> resources;
  for (int n = 0; n < 3; ++n) records.push_back(BitmapRecord(kWidth, kHeight, kWidth, 8, 0));
  resources.push_back({"VWCR", 1024, CastData(records)});
  for (int n = 0; n < 3; ++n) {
    Bytes pixels(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        pixels[static_cast<std::size_t>(y * kWidth + x)] =
            static_cast<std::uint8_t>(((x / (n + 2)) % 2 ? 0x23 : 0xD7) + y + 40 * n);
    resources.push_back({"BITD", static_cast<std::int16_t>(1025 + n), pixels});
  }
  return BuildResourceFork(resources);
}

// One picture and three sounds.
Bytes SoundsMovie() {
  RifxLibrary lib;
  lib.bitmaps = {{.member = 1, .width = 16, .height = 16, .depth = 8, .bitd = Bytes(256, 9)}};
  for (std::uint16_t member : {2, 3, 4})
    lib.sounds.push_back(
        {.member = member,
         .chunks = {{"snd ", SndRecord({.frames = 16, .samples = RampSamples(16, 1)})}}});
  return BuildRifxMovie({.libraries = {lib}}).bytes;
}

// A filled oval and a field beside one picture.
Bytes ShapeAndFieldMovie() {
  RifxLibrary lib;
  lib.bitmaps = {{.member = 1, .width = 16, .height = 16, .depth = 8, .bitd = Bytes(256, 9)}};
  lib.others = {RifxOther{2, 8, ShapeRecordBytes(3, 0, 0, 60, 90, 255, 0, 1), {"", "Ring"}},
                RifxOther{3, 3, {}, {"", "Note"}, {{"STXT", StxtBytes("on the screen")}}}};
  return BuildRifxMovie({.libraries = {lib}}).bytes;
}

// How many pixels of the picture differ from the screen where it is shown.
int Mismatches(const QImage& screen, const QImage& picture, QPoint at) {
  int wrong = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (!screen.valid(at.x() + x, at.y() + y) ||
          (screen.pixel(at.x() + x, at.y() + y) & 0xFFFFFF) != (picture.pixel(x, y) & 0xFFFFFF))
        ++wrong;
  return wrong;
}

// Waits until the screen shows the picture where the view draws it (the
// docks may still be settling, so the place is asked each time).
int MismatchesOnScreen(Harness& h, const QImage& picture) {
  QScreen* screen = QGuiApplication::primaryScreen();
  int wrong = -1;
  for (int attempt = 0; attempt < 50 && wrong != 0; ++attempt) {
    QTest::qWait(100);
    const QPoint at =
        h.viewport()->mapToGlobal(h.window.view().pictureOrigin()) - screen->geometry().topLeft();
    wrong = Mismatches(screen->grabWindow(0).toImage(), picture, at);
  }
  return wrong;
}

}  // namespace

class X11ScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != "xcb") QSKIP("needs the X server the script starts");
    UseTestSettings();
  }
  void cleanupTestCase() { RemoveTestSettings(); }

  void keysStepAndThePictureIsOnScreen() {
    Harness h;
    const TempFile movie(StripedMovie(), "striped.vwm");
    h.Open(movie, "striped.vwm");
    QImage pictures[3];
    for (int n = 0; n < 3; ++n) {
      h.window.ShowBitmap(n);
      pictures[n] = h.window.view().currentImage();
    }
    h.window.ShowBitmap(0);
    h.Key(Qt::Key_Space);
    h.Key(Qt::Key_Right);
    h.Key(Qt::Key_Left);  // back to bitmap 1
    QVERIFY(h.window.isActiveWindow());
    QCOMPARE(h.window.view().currentImage(), pictures[1]);

    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint at =
        h.viewport()->mapToGlobal(h.window.view().pictureOrigin()) - screen->geometry().topLeft();
    int wrong = -1;
    // Until the server has the painted window.
    for (int attempt = 0; attempt < 50 && wrong != 0; ++attempt) {
      QTest::qWait(100);
      wrong = Mismatches(screen->grabWindow(0).toImage(), pictures[1], at);
    }
    QCOMPARE(wrong, 0);
    QVERIFY(Mismatches(screen->grabWindow(0).toImage(), pictures[0], at) > 0);
    QVERIFY(Mismatches(screen->grabWindow(0).toImage(), pictures[2], at) > 0);
  }

  void aFailedOpenKeepsThePictureAndSaysNoMovieIsLoaded() {
    Harness h;
    const TempFile movie(StripedMovie(), "striped.vwm");
    const TempFile junk(Bytes(300, 0x5A), "junk.vwm");
    h.Open(movie, "striped.vwm");
    h.window.ShowBitmap(1);
    const QImage picture = h.window.view().currentImage();
    h.messages.clear();
    h.Open(junk, "junk.vwm");
    QVERIFY(!h.window.document().MovieLoaded());
    QCOMPARE(h.messages.size(), std::size_t{1});
    QVERIFY(h.messages[0].text.contains("\n\njunk.vwm: "));
    QVERIFY2(h.window.statusText().startsWith("No movie loaded: junk.vwm: "),
             qPrintable(h.window.statusText()));
    QCOMPARE(h.window.castModel().rowCount(), 0);
    QVERIFY(h.window.castDock().isVisible());
    QCOMPARE(MismatchesOnScreen(h, picture), 0);
  }

  void theCastSheetIsMovedThroughByKeys() {
    Harness h;
    const TempFile movie(StripedMovie(), "striped.vwm");
    h.Open(movie, "striped.vwm");
    QImage pictures[3];
    for (int n = 0; n < 3; ++n) {
      h.window.ShowBitmap(n);
      pictures[n] = h.window.view().currentImage();
    }
    QListView& sheet = h.window.castList();
    QTRY_VERIFY(!sheet.visualRect(h.window.castModel().index(0)).isEmpty());
    QTest::mouseClick(sheet.viewport(), Qt::LeftButton, {},
                      sheet.visualRect(h.window.castModel().index(0)).center());
    QTRY_VERIFY(sheet.hasFocus());
    QCOMPARE(ShownPosition(h.window.document()), 0);
    QTest::keyClick(&sheet, Qt::Key_Right);
    QTest::keyClick(&sheet, Qt::Key_Right);
    QCOMPARE(ShownPosition(h.window.document()), 2);
    QCOMPARE(MismatchesOnScreen(h, pictures[2]), 0);
    QTest::keyClick(&sheet, Qt::Key_Home);
    QCOMPARE(ShownPosition(h.window.document()), 0);
    QCOMPARE(MismatchesOnScreen(h, pictures[0]), 0);
    QTest::keyClick(&sheet, Qt::Key_End);
    QCOMPARE(sheet.currentIndex().row(), 2);
    QCOMPARE(MismatchesOnScreen(h, pictures[2]), 0);
  }

  void aMovieOpenedAfterOneWithSoundsIsTheOnlyOneShown() {
    Harness h;
    const TempFile a(SoundsMovie(), "SOUNDS.DIR");
    const TempFile b(StripedMovie(), "striped.vwm");
    h.window.soundsDock().toggleViewAction()->trigger();
    h.Open(a, "SOUNDS.DIR");
    h.Click();
    const QImage first = h.window.view().currentImage();
    QCOMPARE(h.window.soundPanel().soundCount(), 3);
    h.window.castKindBox().setCurrentIndex(1);
    QCOMPARE(h.window.soundSheet().soundCount(), 3);
    h.Open(b, "striped.vwm");
    QCOMPARE(h.window.soundPanel().soundCount(), 0);
    QCOMPARE(h.window.soundSheet().soundCount(), 0);
    h.window.castKindBox().setCurrentIndex(0);
    QCOMPARE(h.window.castModel().rowCount(), 3);
    QVERIFY2(h.window.statusText().startsWith("3 bitmaps"), qPrintable(h.window.statusText()));
    // The first movie's picture is on the screen until the click, and the
    // title says whose it is.
    QCOMPARE(MismatchesOnScreen(h, first), 0);
    QVERIFY2(h.window.windowTitle().contains("picture 1 of SOUNDS.DIR"),
             qPrintable(h.window.windowTitle()));
    h.Click();
    const QImage second = h.window.view().currentImage();
    QCOMPARE(MismatchesOnScreen(h, second), 0);
    QVERIFY(h.window.windowTitle().startsWith("File: striped.vwm [ 1/3 ]"));
    QVERIFY(!h.window.windowTitle().contains("SOUNDS"));
  }

  void theRightButtonOnAThumbnailOpensItsMenu() {
    Harness h;
    const TempFile movie(StripedMovie(), "striped.vwm");
    h.Open(movie, "striped.vwm");
    QListView& sheet = h.window.castList();
    QTRY_VERIFY(!sheet.visualRect(h.window.castModel().index(1)).isEmpty());
    QStringList seen;
    QTimer::singleShot(300, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* item : menu->actions()) seen << item->text();
        QTest::keyClick(menu, Qt::Key_Escape);
      }
    });
    // Through the window system, as a person's press arrives.
    const QPoint at = sheet.viewport()->mapTo(
        &h.window, sheet.visualRect(h.window.castModel().index(1)).center());
    QTest::mouseClick(h.window.windowHandle(), Qt::RightButton, {}, at);
    QTRY_VERIFY(!seen.isEmpty());
    QCOMPARE(seen, QStringList({"Save &As...", "&Copy", "&Export Selected...", "Picture &Facts",
                                "&Go To in Sheet"}));
    QCOMPARE(sheet.currentIndex().row(), 1);
  }

  void aShapeIsOnScreenAndATextOpensItsMenu() {
    Harness h;
    const TempFile movie(ShapeAndFieldMovie(), "shapes.dir");
    h.Open(movie, "shapes.dir");
    h.window.findChild<QDockWidget*>(QStringLiteral("castSheet"))->show();
    shell::CastSheet& cast = *h.window.findChild<shell::CastSheet*>();
    QVERIFY(cast.showKind(QStringLiteral("Shapes")));
    auto& shapes = *cast.findChild<shell::MemberSheet*>(QStringLiteral("memberSheetShapes"));
    const QImage drawn = shapes.view().shapeImage();
    QCOMPARE(drawn.size(), QSize(90, 60));
    const QRgb ink = drawn.pixel(45, 30);  // the oval's middle, filled
    QVERIFY((ink & 0xFFFFFF) != 0xFFFFFF);
    const auto* label = shapes.view().findChild<QWidget*>(QStringLiteral("memberShape"));
    QScreen* screen = QGuiApplication::primaryScreen();
    int inked = 0;
    for (int attempt = 0; attempt < 50 && inked == 0; ++attempt) {
      QTest::qWait(100);
      const QImage shot = screen->grabWindow(0).toImage();
      const QRect area(label->mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft(),
                       label->size());
      QPoint middle = area.center();
      inked = shot.valid(middle) && shot.pixel(middle) == ink ? 1 : 0;
    }
    QCOMPARE(inked, 1);

    QVERIFY(cast.showKind(QStringLiteral("Text")));
    auto& texts = *cast.findChild<shell::MemberSheet*>(QStringLiteral("memberSheetText"));
    QListView& list = texts.list();
    QTRY_VERIFY(!list.visualRect(list.model()->index(0, 0)).isEmpty());
    QStringList seen;
    QTimer::singleShot(300, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* item : menu->actions()) seen << item->text();
        QTest::keyClick(menu, Qt::Key_Escape);
      }
    });
    const QPoint at =
        list.viewport()->mapTo(&h.window, list.visualRect(list.model()->index(0, 0)).center());
    QTest::mouseClick(h.window.windowHandle(), Qt::RightButton, {}, at);
    QTRY_VERIFY(!seen.isEmpty());
    QCOMPARE(seen, QStringList({"Save &As...", "&Copy Text"}));
  }
};

QTEST_MAIN(X11ScreenTest)
#include "x11_screen_test.moc"
