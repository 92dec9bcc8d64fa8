// The Sounds panel: a movie's sound members listed beside its pictures with
// their facts, Space on the list playing (and not stepping the picture), and
// a machine without audio output told so.
#include <QDockWidget>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "fixtures/rifx_builder.h"
#include "fixtures/sound_builder.h"
#include "shell/people_words.h"
#include "shell/sound_panel.h"
#include "shell_harness.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;

// A movie with one library holding two 2x2 pictures of 8 bits, so 4 bytes of pixels each, and
// three sounds that cover different ways of storing them: a plain sound record, a header and
// samples in separate chunks with a cue point, and a MACE record that the tests expect to be
// refused. Counts, row numbers and file numbers in the tests below follow from this content, so a
// change here shifts them too.
Bytes SoundsMovie() {
  RifxLibrary lib;
  lib.bitmaps = {{.member = 1, .width = 2, .height = 2, .depth = 8, .bitd = Bytes(4, 3)},
                 {.member = 2, .width = 2, .height = 2, .depth = 8, .bitd = Bytes(4, 5)}};
  // Members are given as 4, 3, 5 on purpose: the tests expect member order, so row 0 is member 3
  // "cued", row 1 is member 4 "click" and row 2 is member 5 "mace".
  lib.sounds = {{.member = 4,
                 .name = "click",
                 .chunks = {{"snd ", SndRecord({.frames = 64, .samples = RampSamples(64, 1)})}}},
                {.member = 3,
                 .name = "cued",
                 .chunks = {{"sndH", SndHHeader(32, 22050, 16, 1)},
                            {"sndS", RampSamples(32, 2)},
                            {"cupt", CuptChunk({{100, "beat"}})}}},
                {.member = 5,
                 .name = "mace",
                 .chunks = {{"snd ", SndRecord({.header = SndHeaderKind::Compressed,
                                                .frames = 1,
                                                .compression = "MAC3",
                                                .compressionId = 3,
                                                .samples = Bytes(6)})}}}};
  return BuildRifxMovie({.libraries = {lib}}).bytes;
}

}  // namespace

// Each slot that needs a window makes its own Harness, so documents and recorded messages do not
// pass from one to the next. The settings are cleared just once, before the first slot, and are
// shared by those that follow.
class SoundsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before the first slot, ahead of any Harness, so that a window's QSettings
  // already resolve to the test file.
  void initTestCase() { UseTestSettings(); }
  void cleanupTestCase() { RemoveTestSettings(); }

  void ListsTheSoundsWithTheirFacts() {
    Harness h;
    const TempFile file(SoundsMovie(), "SOUNDS.DIR");
    h.Open(file, "SOUNDS.DIR");
    // The panel opens when asked, never by itself over the picture.
    QVERIFY(!h.window.soundsDock().isVisible());
    // Triggers the dock's own checkable action, the way a menu entry would. The dock can count as
    // visible only because the Harness constructor has already shown the window.
    h.window.soundsDock().toggleViewAction()->trigger();
    QVERIFY(h.window.soundsDock().isVisible());
    shell::SoundPanel& panel = h.window.soundPanel();
    QCOMPARE(panel.soundCount(), 3);
    QTableWidget& table = panel.table();
    QCOMPARE(table.item(0, 1)->text(), QStringLiteral("1:3"));
    QCOMPARE(table.item(0, 2)->text(), QStringLiteral("cued"));
    QCOMPARE(table.item(1, 3)->text(), QStringLiteral("pcm8u"));
    QCOMPARE(table.item(2, 11)->text(), QStringLiteral("MACE-compressed sound: not supported"));
    // The test has selected no row, yet the facts already describe row 0: its cue point of 100 and
    // "beat" comes out as "cue 100 ms beat".
    QVERIFY(panel.factsText().contains(QStringLiteral("cue 100 ms beat")));
    // The pictures are stepped as before: the sounds are not positions.
    QCOMPARE(h.window.document().BitmapCount, 2);
  }

  void SpaceOnTheListPlaysInsteadOfStepping() {
    Harness h;
    const TempFile file(SoundsMovie(), "SOUNDS.DIR");
    h.Open(file, "SOUNDS.DIR");
    h.window.soundsDock().toggleViewAction()->trigger();
    const int shown = h.window.document().CurIndex;
    shell::SoundPanel& panel = h.window.soundPanel();
    // The key goes straight to the table, not through the harness's Key(), which sends to the
    // window. Row 1 is "click", an uncompressed sound that can be played where there is a device.
    panel.table().setFocus();
    panel.table().selectRow(1);
    QTest::keyClick(&panel.table(), Qt::Key_Space);
    QCOMPARE(h.window.document().CurIndex, shown);
    // Both outcomes pass, since the machine running the suite may have no audio output. started()
    // is asked instead of playing() because 64 frames last so briefly that the sound may already
    // be over.
    if (panel.canPlay()) {
      QVERIFY(panel.started());
      QTest::keyClick(&panel.table(), Qt::Key_Space);
      QVERIFY(!panel.playing());
    } else {
      QVERIFY(panel.factsText().contains(QStringLiteral("No audio device")));
      QVERIFY(!panel.playing());
    }
  }

  void ExportAllTakesTheKinds() {
    Harness h;
    const TempFile file(SoundsMovie(), "SOUNDS.DIR");
    h.Open(file, "SOUNDS.DIR");
    const TempDir out;
    shell::ExportChoice choice;
    choice.folder = QString::fromStdString(out.path().string());
    // The three flags are pictures, sounds and palettes in that order, as the files checked below
    // show: no .bmp, but .wav and .act.
    choice.kinds = ExportKinds{false, true, true};
    h.exportChoice = choice;
    h.window.action(shell::kCmExportAll)->trigger();
    QVERIFY(std::filesystem::exists(out.path() / "SOUNDS-sound-0000.wav"));
    QVERIFY(std::filesystem::exists(out.path() / "SOUNDS-sound-0001.wav"));
    QVERIFY(std::filesystem::exists(out.path() / "SOUNDS-palette-0000.act"));
    QVERIFY(!std::filesystem::exists(out.path() / "SOUNDS-0000.bmp"));
    // The harness's folder offer puts the export summary among the messages, so the last one is
    // the summary.
    const Message& summary = h.messages.back();
    // No pictures were asked: the summary starts with the sounds.
    QVERIFY2(summary.text.startsWith(QStringLiteral("Wrote 2 sound files to ") + choice.folder +
                                     QStringLiteral(".\nWrote 2 palette files.")),
             qPrintable(summary.text));
    QVERIFY2(!summary.text.contains(QStringLiteral("pictures")), qPrintable(summary.text));
    // The refused sound keeps its place in the numbering: three sounds give 0000 and 0001 as
    // files, and 0002 appears only in the summary with its reason.
    QVERIFY2(summary.text.contains(QStringLiteral(
                 "SOUNDS-sound-0002.wav (member 1:5): MACE-compressed sound: not supported")),
             qPrintable(summary.text));
  }

  // The window's words for how a sound is kept, not the chunk names.
  void StorageIsSaidInWords() {
    // For "ediM" the encoding picks the wording, while for "snd" and "sndH+sndS" it is appended
    // after a comma as it stands. "none" has no encoding to add.
    const struct {
      const char* storage;
      const char* encoding;
      const char* words;
    } cases[] = {
        {"ediM", "MP3", "MP3 kept in the member"},
        {"ediM", "SWA", "Shockwave Audio kept in the member"},
        {"snd", "pcm8u", "Mac sound record, pcm8u"},
        {"sndH+sndS", "pcm16be", "Director sound, pcm16be"},
        {"none", "", "no sound data"},
    };
    for (const auto& c : cases) {
      SoundFacts facts;
      facts.storage = c.storage;
      facts.encoding = c.encoding;
      QCOMPARE(shell::SoundStorageWords(facts), QString::fromUtf8(c.words));
    }
    // The direct marker is put into words; a palette name such as "CLUT 1029" comes back
    // unchanged.
    QCOMPARE(shell::PaletteWords("-(direct)"), QStringLiteral("direct colour"));
    QCOMPARE(shell::PaletteWords("CLUT 1029"), QStringLiteral("CLUT 1029"));
  }

  // A movie of sounds alone says where they are instead of showing nothing.
  void AMovieOfSoundsAloneSaysWhereTheyAre() {
    RifxLibrary lib;
    lib.sounds = {
        {.member = 1, .chunks = {{"snd ", SndRecord({.frames = 8, .samples = RampSamples(8, 1)})}}},
        {.member = 2,
         .chunks = {{"snd ", SndRecord({.frames = 8, .samples = RampSamples(8, 2)})}}}};
    const TempFile file(BuildRifxMovie({.libraries = {lib}}).bytes, "ONLY.DIR");
    Harness h;
    h.Open(file, "ONLY.DIR");
    // The whole sentence is compared, including the count taken from the two sounds above.
    // QVERIFY2 is used so that a failure prints the text actually shown.
    QVERIFY2(
        h.window.statusText() ==
            QString::fromUtf8("The movie has no bitmaps; View \u25b8 Sounds lists its 2 sounds."),
        qPrintable(h.window.statusText()));
  }

  void AMovieWithoutSoundsEmptiesTheList() {
    Harness h;
    const TempFile sounds(SoundsMovie(), "SOUNDS.DIR");
    h.Open(sounds, "SOUNDS.DIR");
    h.window.soundsDock().toggleViewAction()->trigger();
    // Checked before the second movie is opened in the same window, so that the later 0 proves the
    // list was emptied and not that it was never filled.
    QCOMPARE(h.window.soundPanel().soundCount(), 3);
    RifxLibrary lib;
    lib.bitmaps = {{.member = 1, .width = 2, .height = 2, .depth = 8, .bitd = Bytes(4, 3)}};
    const TempFile plain(BuildRifxMovie({.libraries = {lib}}).bytes, "PLAIN.DIR");
    h.Open(plain, "PLAIN.DIR");
    QCOMPARE(h.window.soundPanel().soundCount(), 0);
  }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SoundsTest)
#include "sounds_test.moc"
