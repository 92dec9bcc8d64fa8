// After every error the window tells one story: a failed open, a refused
// palette, a container read in part, a movie opened while the old picture
// is still on screen, the end of the cast.
#include <QDockWidget>
#include <QLabel>
#include <QListView>
#include <QTest>

#include "fixtures/archive_builder.h"
#include "fixtures/mac_wrapper_builder.h"
#include "fixtures/rifx_builder.h"
#include "shell/cast_sheet_model.h"
#include "shell/movie_chooser.h"
#include "shell_harness.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;

// One 8-bit bitmap drawn with palette 5 of its movie.
Bytes PaletteFiveMovie() {
  return BuildResourceFork({{"VWCR", 1024, CastData({BitmapRecord(8, 2, 8, 8, 5)})},
                            {"BITD", 1025, Bytes(16, 1)},
                            {"CLUT", 1029, ClutData({0xFF0000, 0x00FF00})}});
}

QStringList MenuTexts(QMenu& menu) {
  QStringList texts;
  for (QAction* item : menu.actions())
    if (!item->isSeparator()) texts << item->text();
  return texts;
}

}  // namespace

class WindowTruthTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { UseTestSettings(); }
  void cleanup() { RemoveTestSettings(); }

  // The seed's message and the old picture stay; every other part says no
  // movie is loaded, and Open Recent offers the movie open before.
  void aFailedOpenLeavesNoMovieAndSaysWhy() {
    const TempFile good(MovieBytes(MovieKind::ResourceFork, 3), "demo.vwm");
    const Bytes fork = MovieBytes(MovieKind::ResourceFork, 3);
    MacFile wrapped;
    wrapped.resource = fork;
    Bytes cut = MacBinary(wrapped);
    cut.resize(cut.size() / 2);
    const TempFile broken(cut, "cut.bin");
    Harness h;
    h.Open(good, "demo.vwm");
    h.Click();
    QVERIFY(h.window.statusText().startsWith("Position 1 of 3 bitmaps"));
    const QImage before = h.window.view().currentImage();
    h.messages.clear();

    h.Open(broken, "cut.bin");
    QVERIFY(!h.window.document().MovieLoaded());
    QVERIFY(!h.messages.empty());
    QCOMPARE(h.messages.back().style, MessageStyle::IconHand);
    QVERIFY2(h.messages.back().text.contains("\n\ncut.bin: "), qPrintable(h.messages.back().text));
    // The old picture stays until the next one is built, as it always has.
    QCOMPARE(h.window.view().currentImage(), before);
    const QString status = h.window.statusText();
    QVERIFY2(status.startsWith("No movie loaded: cut.bin: "), qPrintable(status));
    QVERIFY2(!status.contains("ID 0"), qPrintable(status));
    QVERIFY2(status.endsWith(". File \u25b8 Open Recent reopens demo.vwm."), qPrintable(status));
    QCOMPARE(h.window.factsText(), status);
    QCOMPARE(h.window.castModel().rowCount(), 0);
    QVERIFY(h.window.castDock().isVisible());
    emit h.window.recentMenu().aboutToShow();
    QVERIFY(MenuTexts(h.window.recentMenu()).constFirst().endsWith("/demo.vwm"));

    // And back to the movie from there.
    h.window.recentMenu().actions().constFirst()->trigger();
    QVERIFY(h.window.document().MovieLoaded());
    QCOMPARE(h.window.castModel().rowCount(), 3);
  }

  // After another movie opens, the old picture stays on screen, but neither
  // the status bar nor the facts take it for one of the new movie's, nor the
  // end of the cast for a position.
  void noPositionIsShownWithoutItsPicture() {
    const TempFile first(MovieBytes(MovieKind::ResourceFork, 2), "first.vwm");
    const TempFile second(MovieBytes(MovieKind::Riff, 3), "SECOND.MMM");
    for (const bool forward : {true, false}) {
      Harness h;
      if (!forward) h.window.action(kCmBackward)->trigger();
      h.Open(first, "first.vwm");
      h.window.ShowBitmap(1);
      QVERIFY(h.window.view().content() == shell::PictureView::Content::Picture);
      h.Open(second, "SECOND.MMM");
      QVERIFY(h.window.document().PicturePresent());  // the first movie's picture
      QCOMPARE(h.window.statusText(), QString("3 bitmaps: the picture appears at the next step."));
      QCOMPARE(h.window.factsText(), h.window.statusText());
      h.Click();
      if (!forward) {
        // Backward, the first step after an open is the end of the cast.
        QCOMPARE(h.window.statusText(),
                 QString("End of the cast (3 bitmaps): the picture appears at the next step."));
        h.Click();
      }
      QVERIFY2(h.window.statusText().startsWith(
                   QStringLiteral("Position %1 of 3 bitmaps").arg(forward ? 1 : 3)),
               qPrintable(h.window.statusText()));
      QVERIFY(h.window.factsText().startsWith(QStringLiteral("Position: %1").arg(forward ? 1 : 3)));
    }
    // A RIFF movie keeps its last picture at the end of the cast.
    Harness h;
    h.Open(second, "SECOND.MMM");
    for (int n = 0; n < 4; ++n) h.Click();
    QVERIFY(h.window.document().PicturePresent());
    QCOMPARE(h.window.statusText(),
             QString("End of the cast (3 bitmaps): the picture appears at the next step."));
  }

  // A palette the exporter takes from a MacBinary file is taken here too; a
  // palette that is not there is refused once, naming its file, and the
  // view keeps the palette it had.
  void anotherMoviesPaletteIsCheckedOnce() {
    const TempFile movie(PaletteFiveMovie(), "movie.vwm");
    MacFile wrapped;
    wrapped.name = "palette2";
    wrapped.resource =
        BuildResourceFork({{"VWCR", 1024, CastData({})}, {"CLUT", 1028, ClutData({0, 0x0000FF})}});
    const TempFile paletteFile(MacBinary(wrapped), "palette2.bin");
    Harness h;
    h.Open(movie, "movie.vwm");
    h.Click();
    const QImage own = h.window.view().currentImage();
    QCOMPARE(own.pixel(0, 0) & 0xFFFFFF, 0x00FF00u);

    PaletteOverride choice;
    choice.kind = PaletteOverride::Kind::OtherMovie;
    choice.otherMovie = MovieSource(paletteFile.path());
    choice.clutId = 1029;
    h.otherPalette = choice;
    emit h.window.paletteMenu().aboutToShow();
    h.messages.clear();
    h.window.action(shell::kCmOtherMoviePalette)->trigger();
    QCOMPARE(h.messages.size(), std::size_t{1});
    QCOMPARE(h.messages[0].text,
             QString("Cannot use this palette\n\npalette2.bin: the movie has no palette 1029"));
    QCOMPARE(h.window.document().Palette, PaletteOverride{});
    h.Click();
    h.Click();                                        // steps on without the error again
    QCOMPARE(h.messages.size(), std::size_t{1 + 1});  // the end position's own message only
    QVERIFY(h.messages[1].text.startsWith("Cannot Display bitmap"));

    choice.clutId = 1028;
    h.otherPalette = choice;
    emit h.window.paletteMenu().aboutToShow();
    h.window.action(shell::kCmOtherMoviePalette)->trigger();
    QCOMPARE(h.window.document().Palette.kind, PaletteOverride::Kind::OtherMovie);
    h.window.ShowBitmap(0);
    QCOMPARE(h.window.view().currentImage().pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    QCOMPARE(h.messages.size(), std::size_t{2});

    // It goes with the next movie where that kind of movie can take it, and
    // no further.
    const PaletteOverride chosen = h.window.document().Palette;
    const TempFile riff(MovieBytes(MovieKind::Riff, 2), "NEXT.MMM");
    h.Open(riff, "NEXT.MMM");
    QCOMPARE(h.window.document().Palette, chosen);
    RifxBitmap bitmap{.member = 1, .width = 4, .height = 2, .depth = 8};
    bitmap.bitd = Bytes(8, 1);
    const TempFile rifx(BuildRifxMovie({.libraries = {RifxLibrary{.bitmaps = {bitmap}}}}).bytes,
                        "LATER.DIR");
    h.Open(rifx, "LATER.DIR");
    QVERIFY(h.window.document().MovieLoaded());
    QCOMPARE(h.window.document().Palette, PaletteOverride{});
  }

  // A zip cut short still lists the movies before the cut, with a warning of
  // what is missing, even when only one survived.
  void aContainerReadInPartSaysSoInItsChooser() {
    const Bytes movie = MovieBytes(MovieKind::ResourceFork, 2);
    Bytes zip = BuildZip({{"a/one.vwm", movie}, {"b/two.vwm", movie}, {"c/three.vwm", movie}},
                         ZipMethod::Stored);
    zip.resize(zip.size() * 3 / 4);
    const TempFile cut(zip, "disc.zip");
    Harness h;
    h.movieChoice = 0;
    h.Open(cut, "disc.zip");
    QCOMPARE(h.chooserAsked, 1);
    QVERIFY(!h.chooserProblems.empty());
    QVERIFY(h.window.document().MovieLoaded());

    shell::MovieChooserDialog dialog(h.chooserLines, h.chooserProblems, nullptr);
    QVERIFY(!dialog.warning().isHidden());
    QVERIFY2(dialog.warning().text().contains(QString::fromStdString(h.chooserProblems.front())),
             qPrintable(dialog.warning().text()));
    shell::MovieChooserDialog whole(h.chooserLines, {}, nullptr);
    QVERIFY(whole.warning().isHidden());
  }
};

QTEST_MAIN(WindowTruthTest)
#include "window_truth_test.moc"
