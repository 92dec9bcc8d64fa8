// One movie open at a time: after another movie opens, an open fails, or a
// picture cannot be shown, every panel, the title, the status bar and Export
// All speak of the movie now open (or of none), never of the one before.
#include <QComboBox>
#include <QDockWidget>
#include <QListView>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "fixtures/rifx_builder.h"
#include "fixtures/sound_builder.h"
#include "shell/cast_sheet_model.h"
#include "shell/palette_sheet.h"
#include "shell/palette_window.h"
#include "shell/sound_panel.h"
#include "shell/sound_sheet.h"
#include "shell_harness.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;

constexpr int kSoundsKind = 1;
constexpr int kPalettesKind = 2;

RifxBitmap Eight(std::uint16_t member, std::int16_t width, std::int16_t palette = 0) {
  RifxBitmap b{.member = member, .width = width, .height = 2, .depth = 8, .palette = palette};
  b.bitd = Bytes(static_cast<std::size_t>(width) * 2, 3);
  return b;
}

// A: three sounds, two pictures and a palette of its own.
Bytes MovieWithSounds() {
  RifxLibrary lib;
  lib.bitmaps = {Eight(1, 6), Eight(2, 6)};
  lib.palettes = {RifxPalette{9, {0xABCDEF}}};
  for (std::uint16_t member : {4, 5, 6})
    lib.sounds.push_back(
        {.member = member,
         .name = "s" + std::to_string(member),
         .chunks = {{"snd ", SndRecord({.frames = 16, .samples = RampSamples(16, 1)})}}});
  return BuildRifxMovie({.libraries = {lib}}).bytes;
}

// B: no sounds, three pictures, the second drawn with a palette member that
// is not in the cast.
Bytes MovieWithoutSounds() {
  RifxLibrary lib;
  lib.bitmaps = {Eight(1, 4), Eight(2, 4, 8), Eight(3, 4)};
  return BuildRifxMovie({.libraries = {lib}}).bytes;
}

struct Movies {
  TempFile a{MovieWithSounds(), "A.DIR"};
  TempFile b{MovieWithoutSounds(), "B.DIR"};
};

}  // namespace

class OneMovieTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { UseTestSettings(); }
  void cleanup() { RemoveTestSettings(); }

  // Every panel looked at before B opened, and those looked at after, list
  // B's members; A's picture stays on screen (as it always has) and the title
  // says so.
  void aMovieOpenedAfterAnotherIsTheOnlyOneSpokenOf() {
    const Movies m;
    Harness h;
    h.window.soundsDock().toggleViewAction()->trigger();
    h.Open(m.a, "A.DIR");
    h.Click();
    QCOMPARE(h.window.soundPanel().soundCount(), 3);
    h.window.castKindBox().setCurrentIndex(kSoundsKind);
    QCOMPARE(h.window.soundSheet().soundCount(), 3);
    h.window.castKindBox().setCurrentIndex(kPalettesKind);
    const auto listsMemberNine = [&] {
      shell::PaletteSheet& sheet = h.window.paletteSheet();
      for (int row = 0; row < sheet.paletteCount(); ++row)
        if (sheet.list().model()->index(row, 0).data(Qt::ToolTipRole).toString().contains("1:9"))
          return true;
      return false;
    };
    QVERIFY(listsMemberNine());

    h.Open(m.b, "B.DIR");
    QCOMPARE(h.window.soundPanel().soundCount(), 0);
    QCOMPARE(h.window.soundPanel().table().rowCount(), 0);
    QVERIFY(!listsMemberNine());
    h.window.castKindBox().setCurrentIndex(kSoundsKind);
    QCOMPARE(h.window.soundSheet().soundCount(), 0);
    QCOMPARE(h.window.soundSheet().factsText(), QStringLiteral("The movie has no sound members."));
    h.window.castKindBox().setCurrentIndex(0);
    QCOMPARE(h.window.castModel().rowCount(), 3);

    // A's picture is still drawn until the first click, and the title names
    // it; the status bar and the facts speak of B.
    QCOMPARE(h.window.view().content(), shell::PictureView::Content::Picture);
    QVERIFY2(h.window.windowTitle().startsWith("File: B.DIR [ 0/3 ]"),
             qPrintable(h.window.windowTitle()));
    QVERIFY2(h.window.windowTitle().contains("picture 1 of A.DIR"),
             qPrintable(h.window.windowTitle()));
    QCOMPARE(h.window.statusText(),
             QStringLiteral("3 bitmaps: the picture appears at the next step."));
    QCOMPARE(h.window.factsText(), h.window.statusText());

    // Export All counts B's pictures.
    const TempDir out;
    h.exportChoice =
        shell::ExportChoice{QString::fromStdString(out.path().string()), PictureFormat::Bmp};
    h.window.action(shell::kCmExportAll)->trigger();
    QVERIFY2(h.messages.back().text.startsWith("Wrote 2 of 3 pictures"),
             qPrintable(h.messages.back().text));
    QVERIFY(std::filesystem::exists(out.path() / "B-0000.bmp"));
    QVERIFY(!std::filesystem::exists(out.path() / "A-0000.bmp"));

    h.Click();
    QVERIFY2(h.window.windowTitle().startsWith("File: B.DIR [ 1/3 ] 4x2 8 bit"),
             qPrintable(h.window.windowTitle()));
    QVERIFY(!h.window.windowTitle().contains("A.DIR"));
    QVERIFY(h.window.statusText().startsWith("Position 1 of 3 bitmaps"));
    QVERIFY(h.window.suggestedSavePath().endsWith("/B-0000.bmp"));
  }

  // A movie of another kind after A: nothing A's reader kept answers for it.
  void aMovieOfAnotherKindAfterOneWithSounds() {
    const Movies m;
    const TempFile fork(MovieBytes(MovieKind::ResourceFork, 2), "FORK.VWM");
    Harness h;
    h.window.soundsDock().toggleViewAction()->trigger();
    h.Open(m.a, "A.DIR");
    QCOMPARE(h.window.soundPanel().soundCount(), 3);
    h.Open(fork, "FORK.VWM");
    QCOMPARE(h.window.soundPanel().soundCount(), 0);
    h.window.castKindBox().setCurrentIndex(kSoundsKind);
    QCOMPARE(h.window.soundSheet().soundCount(), 0);
    h.window.castKindBox().setCurrentIndex(kPalettesKind);
    for (int row = 0; row < h.window.paletteSheet().paletteCount(); ++row)
      QVERIFY(!h.window.paletteSheet()
                   .list()
                   .model()
                   ->index(row, 0)
                   .data(Qt::ToolTipRole)
                   .toString()
                   .contains("member"));
    h.Click();
    QVERIFY(h.window.factsText().contains("ID: "));
    QVERIFY(!h.window.factsText().contains("Library"));
  }

  // A failed open leaves no movie in any panel; the next open is the movie
  // everywhere again.
  void openFailOpen() {
    const Movies m;
    Harness h;
    h.window.soundsDock().toggleViewAction()->trigger();
    h.Open(m.a, "A.DIR");
    h.window.castKindBox().setCurrentIndex(kSoundsKind);
    h.Open((std::filesystem::temp_directory_path() / "missing-movie.dir").string(),
           "missing-movie.dir");
    QVERIFY(!h.window.document().MovieLoaded());
    QCOMPARE(h.window.soundPanel().soundCount(), 0);
    QCOMPARE(h.window.soundSheet().soundCount(), 0);
    QCOMPARE(h.window.castModel().rowCount(), 0);
    QVERIFY2(h.window.statusText().startsWith(
                 "No movie loaded: missing-movie.dir: the file does not exist."),
             qPrintable(h.window.statusText()));
    QCOMPARE(h.window.windowTitle(), QStringLiteral("VexilView"));
    h.OpenMenu("&File");
    QVERIFY(!h.window.action(shell::kCmExportAll)->isEnabled());

    h.Open(m.b, "B.DIR");
    QCOMPARE(h.window.windowTitle(), QStringLiteral("B.DIR"));
    QCOMPARE(h.window.castModel().rowCount(), 3);
    QCOMPARE(h.window.soundSheet().soundCount(), 0);
    QCOMPARE(h.window.statusText(),
             QStringLiteral("3 bitmaps: the picture appears at the next step."));
  }

  // After the box, the view is empty and the status bar says which position
  // and why: not the picture before it under the new facts.
  void aPictureThatCannotBeShownLeavesTheViewEmpty() {
    const Movies m;
    Harness h;
    h.Open(m.a, "A.DIR");
    h.Click();
    h.Open(m.b, "B.DIR");
    h.Click();
    h.messages.clear();
    h.Click();  // position 2: its palette member is missing
    QCOMPARE(h.messages.size(), std::size_t{1});
    QVERIFY(h.messages[0].text.startsWith("Cannot Display bitmap"));
    QCOMPARE(h.window.view().content(), shell::PictureView::Content::Nothing);
    QVERIFY(h.window.view().currentImage().isNull());
    QVERIFY2(h.window.statusText().startsWith("Position 2 of 3 bitmaps cannot be shown: palette "
                                              "member 8"),
             qPrintable(h.window.statusText()));
    QVERIFY(h.window.factsText().startsWith("Position: 2"));
    QVERIFY(!h.window.windowTitle().contains("[ 1/3 ]"));
    h.OpenMenu("&File");
    QVERIFY(!h.window.action(kCmFileSaveAs)->isEnabled());
    h.OpenMenu("&Edit");
    QVERIFY(!h.window.action(shell::kCmCopy)->isEnabled());
    // The colour table has nothing to show for it.
    h.window.action(shell::kCmColourTable)->trigger();
    QVERIFY(h.window.colourTable().swatches().colours().empty());

    h.Click();  // position 3 is shown again
    QCOMPARE(h.window.view().content(), shell::PictureView::Content::Picture);
    QVERIFY(h.window.statusText().startsWith("Position 3 of 3 bitmaps"));
    QVERIFY(!h.window.colourTable().swatches().colours().empty());
  }

  // The title follows the picture with the sheet alone in the window, and
  // the zoom in the status bar follows every way of zooming.
  void theTitleAndTheZoomFollowWhereverTheyChange() {
    const Movies m;
    Harness h;
    h.Open(m.b, "B.DIR");
    h.window.setSheetOnly(true);
    h.window.ShowBitmap(2);
    QVERIFY2(h.window.windowTitle().startsWith("File: B.DIR [ 3/3 ]"),
             qPrintable(h.window.windowTitle()));
    h.window.setSheetOnly(false);
    h.window.ShowBitmap(0);
    QVERIFY2(h.window.statusText().endsWith("·  100 %"), qPrintable(h.window.statusText()));
    h.Key(Qt::Key_Plus);
    QVERIFY2(!h.window.statusText().endsWith("·  100 %"), qPrintable(h.window.statusText()));
    QWheelEvent wheel(QPointF(5, 5), h.viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    const QString before = h.window.statusText();
    QCoreApplication::sendEvent(h.viewport(), &wheel);
    QVERIFY2(h.window.statusText() != before, qPrintable(h.window.statusText()));
    h.window.view().setZoom(1);
    QVERIFY(h.window.statusText().endsWith("·  100 %"));
  }
};

QTEST_MAIN(OneMovieTest)
#include "one_movie_test.moc"
