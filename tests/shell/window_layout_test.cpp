// The picture stays the window's main part: the Sounds panel opens only
// when asked and never takes more than a third of the window by itself, and
// the window comes back at the size and with the panels it was left with.
#include <QDockWidget>
#include <QSettings>
#include <QTest>

#include "fixtures/rifx_builder.h"
#include "fixtures/sound_builder.h"
#include "shell_harness.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;

Bytes SoundsMovie() {
  RifxLibrary lib;
  lib.bitmaps = {{.member = 1, .width = 8, .height = 8, .depth = 8, .bitd = Bytes(64, 3)}};
  for (std::uint16_t member : {2, 3})
    lib.sounds.push_back(
        {.member = member,
         .chunks = {{"snd ", SndRecord({.frames = 16, .samples = RampSamples(16, 1)})}}});
  return BuildRifxMovie({.libraries = {lib}}).bytes;
}

}  // namespace

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { UseTestSettings(); }
  void cleanup() { RemoveTestSettings(); }

  void aClickInTheMiddleShowsThePictureWhateverTheMovieHolds() {
    const TempFile movie(SoundsMovie(), "SOUNDS.DIR");
    Harness h;
    h.window.resize(900, 700);
    h.Open(movie, "SOUNDS.DIR");
    QVERIFY(!h.window.soundsDock().isVisible());
    const QPoint middle = h.window.rect().center();
    QWidget* under = h.window.childAt(middle);
    QCOMPARE(under, h.viewport());
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&h.window, middle));
    QCOMPARE(h.window.view().content(), shell::PictureView::Content::Picture);
  }

  void theSoundsPanelTakesAThirdAtMost() {
    const TempFile movie(SoundsMovie(), "SOUNDS.DIR");
    Harness h;
    h.window.resize(900, 700);
    h.Open(movie, "SOUNDS.DIR");
    h.window.soundsDock().toggleViewAction()->trigger();
    QVERIFY(h.window.soundsDock().isVisible());
    QTRY_VERIFY(h.window.soundsDock().height() <= h.window.height() / 3 + 1);
    QVERIFY(h.window.view().height() > h.window.soundsDock().height());
  }

  // Closed at one size with the Sounds panel open, the next window opens at
  // that size with it open; the cast sheet hidden by the person stays hidden.
  void theWindowRemembersItsSizeAndPanels() {
    const TempFile movie(SoundsMovie(), "SOUNDS.DIR");
    {
      Harness h;
      h.Open(movie, "SOUNDS.DIR");
      h.window.resize(820, 610);
      h.window.soundsDock().toggleViewAction()->trigger();
      h.window.castDock().toggleViewAction()->trigger();
      QVERIFY(!h.window.castDock().isVisible());
      QTest::qWait(20);
      h.window.close();
    }
    Harness again;
    QTRY_COMPARE(again.window.size(), QSize(820, 610));
    QVERIFY(again.window.soundsDock().isVisible());
    again.Open(movie, "SOUNDS.DIR");
    QVERIFY(!again.window.castDock().isVisible());
  }
};

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
