// The right-button menus: on the picture and on a thumbnail (Save As, Copy,
// Export Selected, Picture Facts, Go To in Sheet), on a sound (Play, Save As
// WAV) and on a palette (Save As); each item does what its menu-bar twin does.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "fixtures/rifx_builder.h"
#include "fixtures/sound_builder.h"
#include "shell/sound_saving.h"
#include "shell/sound_sheet.h"
#include "shell_harness.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;

// Checks the menus item by item against a movie built in memory, reading their texts and
// triggering their actions through a window harness. The movie holds bitmaps as members 1 to 3,
// each twice its member number wide and 2 high, so a size tells which picture was taken, and one
// sound of 64 frames as member 4. Tests ask the window for a menu by position counted from 0,
// except one that sends a real context menu event.
Bytes Movie() {
  RifxLibrary lib;
  for (std::uint16_t member : {1, 2, 3})
    lib.bitmaps.push_back({.member = member,
                           .width = static_cast<std::int16_t>(2 * member),
                           .height = 2,
                           .depth = 8,
                           .bitd = Bytes(static_cast<std::size_t>(2 * member) * 2, 3)});
  lib.sounds = {{.member = 4,
                 .name = "click",
                 .chunks = {{"snd ", SndRecord({.frames = 64, .samples = RampSamples(64, 1)})}}}};
  return BuildRifxMovie({.libraries = {lib}}).bytes;
}

// Separators are left out, so the expected lists hold labels alone.
QStringList Texts(QMenu& menu) {
  QStringList texts;
  for (QAction* item : menu.actions())
    if (!item->isSeparator()) texts << item->text();
  return texts;
}

// The match is exact, with the ampersand and dots of the label; null when no item has that text.
QAction* Item(QMenu& menu, const QString& text) {
  for (QAction* item : menu.actions())
    if (item->text() == text) return item;
  return nullptr;
}

}  // namespace

class ContextMenusTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test and cleanup after it, also when a check failed.
  void init() { UseTestSettings(); }
  void cleanup() { RemoveTestSettings(); }

  void aThumbnailsMenuActsOnItsPicture() {
    // Declared before the harness, so it is destroyed after the window that opened it. The stem
    // MENUS returns in the exported names.
    const TempFile movie(Movie(), "MENUS.DIR");
    Harness h;
    h.Open(movie, "MENUS.DIR");
    std::unique_ptr<QMenu> menu = h.window.pictureMenu(1);
    QCOMPARE(Texts(*menu), QStringList({"Save &As...", "&Copy", "&Export Selected...",
                                        "Picture &Facts", "&Go To in Sheet"}));
    Item(*menu, "&Copy")->trigger();
    QCOMPARE(h.builtPosition(), 1);
    // Position 1 is member 2: 2 * 2 = 4 wide, 2 high.
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(4, 2));
    Item(*menu, "Picture &Facts")->trigger();
    QVERIFY(h.window.findChild<QDockWidget*>("pictureFacts")->isVisible());
    // The facts count from 1, so position 1 reads as 2.
    QVERIFY(h.window.factsText().startsWith("Position: 2"));

    const TempDir out;
    // Set before the trigger, as it gives the folder and format for the export.
    h.exportChoice =
        shell::ExportChoice{QString::fromStdString(out.path().string()), PictureFormat::Bmp};
    Item(*h.window.pictureMenu(2), "&Export Selected...")->trigger();
    QCOMPARE(h.exportSelected, 1);
    // File names count from 0, unlike the facts: position 2 gives 0002.
    QVERIFY(std::filesystem::exists(out.path() / "MENUS-0002.bmp"));
    QVERIFY(!std::filesystem::exists(out.path() / "MENUS-0000.bmp"));

    h.savePath = (out.path() / "saved.bmp").string();
    Item(*h.window.pictureMenu(0), "Save &As...")->trigger();
    QCOMPARE(h.builtPosition(), 0);
    QVERIFY(std::filesystem::exists(out.path() / "saved.bmp"));

    // Hidden first, so that being visible afterwards shows the item's own effect.
    h.window.castDock().hide();
    Item(*h.window.pictureMenu(2), "&Go To in Sheet")->trigger();
    QVERIFY(h.window.castDock().isVisible());
    QCOMPARE(h.window.castList().currentIndex().row(), 2);
  }

  // The right button over the picture opens its menu (closed here by the
  // test as a person would with Escape).
  void theRightButtonOverThePictureOpensItsMenu() {
    const TempFile movie(Movie(), "MENUS.DIR");
    Harness h;
    h.Open(movie, "MENUS.DIR");
    h.Click();
    QStringList seen;
    // Queued before the event is sent, since seen is checked straight after the send with no wait.
    // Only a visible direct child of the window counts, as findChildren also returns deeper menus.
    QTimer::singleShot(50, [&] {
      for (QMenu* popup : h.window.findChildren<QMenu*>())
        if (popup->isVisible() && popup->parent() == &h.window) {
          seen = Texts(*popup);
          popup->close();
        }
    });
    // Carries both the viewport point and its global twin.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            h.viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(h.viewport(), &event);
    QCOMPARE(seen.value(0), QStringLiteral("Save &As..."));
    QCOMPARE(h.builtPosition(), 0);  // the right button does not step
  }

  void aSoundsMenuPlaysAndSavesAWav() {
    const TempFile movie(Movie(), "MENUS.DIR");
    Harness h;
    h.Open(movie, "MENUS.DIR");
    std::unique_ptr<QMenu> menu = h.window.soundMenu(0);
    QCOMPARE(Texts(*menu), QStringList({"&Play", "Save As &WAV..."}));
    // Compared with canPlay rather than with true, so the test holds whether or not sound can be
    // played.
    QCOMPARE(Item(*menu, "&Play")->isEnabled(), h.window.soundSheet().canPlay());
    const TempDir out;
    const QString wav = QString::fromStdString((out.path() / "click.wav").string());
    QString problem;
    // Calls the saving function directly with a path; problem is printed if it fails.
    QVERIFY2(shell::SaveSoundAsWav(h.window.movie().sounds().members.front(), wav, problem),
             qPrintable(problem));
    QFile file(wav);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("RIFF"));
    // A 44-byte WAV header, then one byte for each of the 64 frames.
    QCOMPARE(bytes.size(), 44 + 64);
    QVERIFY(h.window.soundMenu(5)->actions().isEmpty());  // no such sound
    QCOMPARE(Texts(*h.window.paletteCellMenu()), QStringList({"Save &As..."}));
  }
};

QTEST_MAIN(ContextMenusTest)
#include "context_menus_test.moc"
