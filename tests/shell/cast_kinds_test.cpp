// The cast sheet's kind selector: pictures as they always were, the sound
// members as cells that Space plays and stops (or that say there is no
// audio device), and the palettes as swatches whose colours can be saved.
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <filesystem>

#include "fixtures/rifx_builder.h"
#include "fixtures/sound_builder.h"
#include "shell/cast_sheet_model.h"
#include "shell/palette_sheet.h"
#include "shell/palette_window.h"
#include "shell/sound_sheet.h"
#include "shell/window_dialogs.h"
#include "shell_harness.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;

// These are row numbers in the kind selector, passed straight to setCurrentIndex. They hold only
// while Pictures, Sounds and Palettes stay its first three entries, in that order.
constexpr int kPictures = 0;
constexpr int kSounds = 1;
constexpr int kPalettes = 2;

// The tests count on this movie's make-up: three bitmaps (members 1 to 3), two sounds (4 and 5)
// and one palette (6). Adding a member changes the row counts, labels and facts they compare.
Bytes KindsMovie() {
  RifxLibrary lib;
  // Two by two pixels at 8 bits take four bytes, hence Bytes(4, ...).
  lib.bitmaps = {{.member = 1, .width = 2, .height = 2, .depth = 8, .bitd = Bytes(4, 3)},
                 {.member = 2, .width = 2, .height = 2, .depth = 8, .bitd = Bytes(4, 5)},
                 {.member = 3, .width = 2, .height = 2, .depth = 8, .bitd = Bytes(4, 6)}};
  // Pure red comes first because both the swatch's top-left pixel and the "255   0   0" line of
  // the saved file are checked against it. The number of entries shows up in the label as "4
  // colours".
  lib.palettes = {{.member = 6, .colours = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000}}};
  // Row 0 is a sound that can be decoded and row 1 is a MACE-compressed one that is listed but
  // refused, so both outcomes can be tested in one movie.
  lib.sounds = {{.member = 4,
                 .name = "click",
                 .chunks = {{"snd ", SndRecord({.frames = 64, .samples = RampSamples(64, 1)})}}},
                {.member = 5,
                 .name = "mace",
                 .chunks = {{"snd ", SndRecord({.header = SndHeaderKind::Compressed,
                                                .frames = 1,
                                                .compression = "MAC3",
                                                .compressionId = 3,
                                                .samples = Bytes(6)})}}}};
  return BuildRifxMovie({.libraries = {lib}}).bytes;
}

// With no sounds and no palette of its own, this movie exposes entries left over from the one
// opened before it.
Bytes PicturesOnly() {
  RifxLibrary lib;
  lib.bitmaps = {{.member = 1, .width = 2, .height = 2, .depth = 8, .bitd = Bytes(4, 3)}};
  return BuildRifxMovie({.libraries = {lib}}).bytes;
}

// QImage::pixel gives 0xAARRGGBB; dropping the alpha byte lets opaque red, 0xFFFF0000, compare
// equal to 0xFF0000.
QRgb At(const QImage& image, int x, int y) {
  return image.pixel(x, y) & 0xFFFFFF;
}

}  // namespace

// QtTest runs each private slot as a test, in the order declared, except the two settings slots,
// which run once before the first test and once after the last. A test that needs a window builds
// its own Harness and movie file.
class CastKindsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTestSettings(); }
  void cleanupTestCase() { RemoveTestSettings(); }

  void TheSelectorOffersEveryKindAndStartsAtPictures() {
    Harness h;
    const TempFile file(KindsMovie(), "KINDS.DIR");
    h.Open(file, "KINDS.DIR");
    QComboBox& kinds = h.window.castKindBox();
    QStringList offered;
    for (int i = 0; i < kinds.count(); ++i) offered << kinds.itemText(i);
    // The whole list is compared, order included, so a kind added or moved fails here before the
    // index constants mislead the other tests.
    QCOMPARE(offered,
             (QStringList{"Pictures", "Sounds", "Palettes", "Text", "Scripts", "Media", "Shapes"}));
    QCOMPARE(kinds.currentIndex(), kPictures);
    QVERIFY(h.window.castList().isVisible());
    QVERIFY(!h.window.soundSheet().isVisible());
    QVERIFY(!h.window.paletteSheet().isVisible());
  }

  void EachKindShowsItsOwnCells() {
    Harness h;
    const TempFile file(KindsMovie(), "KINDS.DIR");
    h.Open(file, "KINDS.DIR");
    struct Case {
      int kind;
      bool pictures, sounds, palettes;
    };
    // The palettes are reached once from the sounds and once from the pictures, so a switch has to
    // hide whichever sheet was showing as well as show its own.
    const Case cases[] = {{kSounds, false, true, false},
                          {kPalettes, false, false, true},
                          {kPictures, true, false, false},
                          {kPalettes, false, false, true}};
    for (const Case& c : cases) {
      h.window.castKindBox().setCurrentIndex(c.kind);
      QCOMPARE(h.window.castList().isVisible(), c.pictures);
      QCOMPARE(h.window.castFilterBox().isVisible(), c.pictures);
      QCOMPARE(h.window.soundSheet().isVisible(), c.sounds);
      QCOMPARE(h.window.paletteSheet().isVisible(), c.palettes);
    }
  }

  // Return in the selector's open list chooses the kind and nothing else:
  // the picture stays where it was.
  void ReturnInTheOpenSelectorOnlyChoosesTheKind() {
    Harness h;
    const TempFile file(KindsMovie(), "KINDS.DIR");
    h.Open(file, "KINDS.DIR");
    // Position 1 has a picture on either side, so a key that leaked through to the window as a
    // step would change the built position.
    h.window.ShowBitmap(1);
    QCOMPARE(h.builtPosition(), 1);
    QComboBox& kinds = h.window.castKindBox();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      // The first round leaves the selector at Sounds. Without going back to Pictures, the second
      // round would pass even if Enter chose nothing.
      kinds.setCurrentIndex(kPictures);
      kinds.showPopup();
      QAbstractItemView& list = *kinds.view();
      QTRY_VERIFY(list.isVisible());
      // This only moves the highlight in the open list; the key press that follows is what has to
      // make the choice.
      list.setCurrentIndex(list.model()->index(kSounds, 0));
      QTest::keyClick(&list, key);
      QTRY_VERIFY(!list.isVisible());
      QCOMPARE(kinds.currentIndex(), kSounds);
      QVERIFY(h.window.soundSheet().isVisible());
      QCOMPARE(h.builtPosition(), 1);
    }
  }

  void PicturesBehaveAsBeforeAfterAVisitToTheOtherKinds() {
    Harness h;
    const TempFile file(KindsMovie(), "KINDS.DIR");
    h.Open(file, "KINDS.DIR");
    h.window.castKindBox().setCurrentIndex(kSounds);
    h.window.castKindBox().setCurrentIndex(kPalettes);
    h.window.castKindBox().setCurrentIndex(kPictures);
    // The sounds and palettes are not positions: three pictures, stepped.
    QCOMPARE(h.window.castModel().rowCount(), 3);
    QCOMPARE(h.window.document().BitmapCount, 3);
    QListView& sheet = h.window.castList();
    sheet.setFocus();
    // Each key starts from the row the one before it left: 2, 1, 0, then 2 again. The last End
    // also sets up the selection check after the loop.
    const std::pair<Qt::Key, int> steps[] = {
        {Qt::Key_End, 2}, {Qt::Key_Left, 1}, {Qt::Key_Home, 0}, {Qt::Key_End, 2}};
    for (const auto& [key, shown] : steps) {
      QTest::keyClick(&sheet, key);
      QCOMPARE(sheet.currentIndex().row(), shown);
      QCOMPARE(h.builtPosition(), shown);
    }
    // Only the row reached last is selected; the rows passed on the way do not pile up.
    QCOMPARE(h.window.selectedPositions(), std::vector<int>{2});
  }

  void SoundsAreListedWithTheirLabelsAndFacts() {
    Harness h;
    const TempFile file(KindsMovie(), "KINDS.DIR");
    h.Open(file, "KINDS.DIR");
    h.window.castKindBox().setCurrentIndex(kSounds);
    shell::SoundSheet& sounds = h.window.soundSheet();
    QCOMPARE(sounds.soundCount(), 2);
    // Labels count from 1 while the facts count from 0, so the cell "1  click" is "Sound 0" in the
    // facts.
    const QString labels[] = {QStringLiteral("1  click\n0.003 s"),
                              QStringLiteral("2  mace\nnot playable")};
    for (int row = 0; row < 2; ++row) QCOMPARE(sounds.label(row), labels[row]);
    // No cell has been chosen yet: switching to the sounds is enough for the facts to describe the
    // first one.
    QVERIFY2(sounds.factsText().startsWith(QStringLiteral("Sound 0, member 1:4 click")),
             qPrintable(sounds.factsText()));
    sounds.list().setCurrentIndex(sounds.list().model()->index(1, 0));
    QVERIFY2(sounds.factsText().contains(QStringLiteral("MACE-compressed sound: not supported")),
             qPrintable(sounds.factsText()));
  }

  void SpaceOnASoundPlaysAndStopsOrSaysThereIsNoDevice() {
    Harness h;
    const TempFile file(KindsMovie(), "KINDS.DIR");
    h.Open(file, "KINDS.DIR");
    h.window.castKindBox().setCurrentIndex(kSounds);
    // Moving off the first picture leaves a next one, position 2, for a stray Space to reach.
    h.window.ShowBitmap(1);
    const int shown = h.builtPosition();
    shell::SoundSheet& sounds = h.window.soundSheet();
    QListView& cells = sounds.list();
    cells.setFocus();
    QTest::keyClick(&cells, Qt::Key_Space);
    // Space is the sheet's, not the window's next picture.
    QCOMPARE(h.builtPosition(), shown);
    // The machine running the test decides the branch. With a device, the first Space must set
    // started() and the second clear it; playing() is not checked in between, and the sound lasts
    // only 0.003 s. Without one, the facts must say so.
    if (sounds.canPlay()) {
      QVERIFY(sounds.started());
      QTest::keyClick(&cells, Qt::Key_Space);
      QVERIFY(!sounds.started());
      QVERIFY(!sounds.playing());
    } else {
      QVERIFY(sounds.factsText().contains(QStringLiteral("No audio device")));
      QVERIFY(!sounds.playing());
    }
    // A sound that cannot be decoded is not played.
    cells.setCurrentIndex(cells.model()->index(1, 0));
    QTest::keyClick(&cells, Qt::Key_Space);
    QVERIFY(!sounds.playing());
  }

  void PalettesAreListedWithSwatchesAndTheirColoursSave() {
    Harness h;
    const TempFile file(KindsMovie(), "KINDS.DIR");
    h.Open(file, "KINDS.DIR");
    h.window.castKindBox().setCurrentIndex(kPalettes);
    shell::PaletteSheet& palettes = h.window.paletteSheet();
    // Just a lower bound, since the checks need no more than the movie's own palette in row 0.
    QVERIFY(palettes.paletteCount() >= 1);
    QVERIFY2(palettes.label(0).startsWith(QStringLiteral("1  ")), qPrintable(palettes.label(0)));
    QVERIFY2(palettes.label(0).endsWith(QStringLiteral("\n4 colours")),
             qPrintable(palettes.label(0)));
    const QIcon swatch =
        palettes.list().model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    const QImage image = swatch.pixmap(shell::PaletteSheet::kSwatchEdge).toImage();
    QCOMPARE(At(image, 0, 0), QRgb(0xFF0000));
    // Return on a palette's cell opens the window with its colours.
    QTest::keyClick(&palettes.list(), Qt::Key_Return);
    shell::PaletteWindow& colours = palettes.colours();
    QVERIFY(colours.isVisible());
    QVERIFY2(colours.summary().endsWith(QStringLiteral(": 4 colours")),
             qPrintable(colours.summary()));
    QVERIFY2(colours.summary().contains(QStringLiteral("KINDS.DIR")),
             qPrintable(colours.summary()));
    const TempDir out;
    const QString path = QString::fromStdString((out.path() / "chosen.gpl").string());
    QString error;
    QVERIFY2(colours.SaveTo(path, error), qPrintable(error));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The file has to hold the palette's first entry, red, as decimal numbers padded to three
    // places.
    QVERIFY(saved.readAll().contains("255   0   0"));
    // Saved as the person would, it is offered under the name Export All
    // gives it, in the folder saved to last, which it becomes.
    QString offered;
    // The chooser stands in for the save dialog. It records the name suggested and answers with a
    // different extension, .act, in the temporary folder. It captures offered and out by
    // reference, so both must outlive saveAs().
    colours.setSaveChooser([&](QWidget*, const QString& suggested) {
      offered = suggested;
      return std::optional<QString>(
          QString::fromStdString((out.path() / "KINDS-palette-0000.act").string()));
    });
    colours.saveAs();
    QVERIFY2(offered.endsWith("/KINDS-palette-0000.gpl"), qPrintable(offered));
    QCOMPARE(shell::LastSaveFolder(), QString::fromStdString(out.path().string()));
  }

  void AnotherMovieListsItsOwnSoundsAndPalettes() {
    Harness h;
    const TempFile kinds(KindsMovie(), "KINDS.DIR");
    h.Open(kinds, "KINDS.DIR");
    // The sound sheet is on screen when the second movie opens, so it has to refill in place; the
    // palette sheet is hidden then and is checked after switching to it.
    h.window.castKindBox().setCurrentIndex(kSounds);
    QCOMPARE(h.window.soundSheet().soundCount(), 2);
    const TempFile plain(PicturesOnly(), "PLAIN.DIR");
    h.Open(plain, "PLAIN.DIR");
    QCOMPARE(h.window.soundSheet().soundCount(), 0);
    QCOMPARE(h.window.soundSheet().factsText(), QStringLiteral("The movie has no sound members."));
    h.window.castKindBox().setCurrentIndex(kPalettes);
    // The second movie may still list palettes, so each label is checked for the first movie's
    // palette instead of expecting an empty sheet.
    for (int row = 0; row < h.window.paletteSheet().paletteCount(); ++row)
      QVERIFY(!h.window.paletteSheet().label(row).contains(QStringLiteral("4 colours")));
  }

  void SwatchesLayColoursOutInASquareOfAtMostSixteenToARow() {
    struct Case {
      std::vector<std::uint32_t> colours;
      QPoint at;
      QRgb expected;
    };
    std::vector<std::uint32_t> ramp(256);
    // Each entry carries its own index in red and blue, so a pixel tells which entry it came from:
    // entry 17 is 0x110011.
    for (std::uint32_t i = 0; i < 256; ++i) ramp[i] = i << 16 | i;
    // At 64 pixels, two colours give columns 32 wide, so x = 40 is entry 1 at any height. With 256
    // colours a cell is 4 pixels, so (5, 5) is column 1 of row 1, 16 + 1 = 17, and (63, 63) is 15
    // * 16 + 15 = 255.
    const Case cases[] = {
        {{0x112233, 0x445566}, {0, 0}, 0x112233},
        {{0x112233, 0x445566}, {40, 63}, 0x445566},
        // Four colours make two rows of two, not one row of thin strips.
        {{0x112233, 0x445566, 0x778899, 0xAABBCC}, {40, 10}, 0x445566},
        {{0x112233, 0x445566, 0x778899, 0xAABBCC}, {10, 40}, 0x778899},
        // 256 colours: entry 17 is the second cell of the second row.
        {ramp, {5, 5}, 0x110011},
        {ramp, {63, 63}, 0xFF00FF},
    };
    for (const Case& c : cases) {
      const QImage image = shell::PaletteSwatchImage(c.colours, 64);
      QCOMPARE(image.size(), QSize(64, 64));
      QCOMPARE(At(image, c.at.x(), c.at.y()), c.expected);
    }
    // No colours: crossed out, not a blank square.
    const QImage none = shell::PaletteSwatchImage({}, 64);
    // The centre is where the strokes of a cross meet, so it cannot be white if the square is
    // crossed out.
    QVERIFY(At(none, 32, 32) != 0xFFFFFF);
  }
};

QTEST_MAIN(CastKindsTest)
#include "cast_kinds_test.moc"
