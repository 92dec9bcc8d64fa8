// View > Palette, the reasons added to failure messages, the chooser of
// movies inside one file, and the facts panel.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include "fixtures/archive_builder.h"
#include "fixtures/fake_host.h"
#include "fixtures/mac_wrapper_builder.h"
#include "fixtures/packbits_encoder.h"
#include "fixtures/rifx_builder.h"
#include "shell/movie_chooser.h"
#include "shell/picture_facts.h"
#include "shell_harness.h"
#include "viewer/opening.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;

// One 8-bit bitmap whose ClutId 5 answers both palettes' low bytes: 1029
// (0x405) and 1285 (0x505).
Bytes TwoPaletteMovie() {
  return BuildResourceFork({{"VWCR", 1024, CastData({BitmapRecord(8, 2, 8, 8, 5)})},
                            {"BITD", 1025, Bytes(16, 3)},
                            {"CLUT", 1029, ClutData({0xFF0000, 0x00FF00})},
                            {"CLUT", 1285, ClutData({0x0000FF})}});
}

// Separators are skipped, so regrouping a menu does not disturb the comparisons, but the order of
// the items and their ampersands count.
QStringList Labels(QMenu& menu) {
  QStringList labels;
  for (QAction* item : menu.actions())
    if (!item->isSeparator()) labels << item->text();
  return labels;
}

// Searches the menu as it is filled at this moment and needs the full label, ampersand and dots
// included. The tests use the result directly, so the label must be there: emit aboutToShow first
// if the movie has changed what the menu offers.
QAction* Item(QMenu& menu, const QString& label) {
  for (QAction* item : menu.actions())
    if (item->text() == label) return item;
  return nullptr;
}

// The message for opening a path, as the core gives it to any host.
std::string CoreMessage(const std::string& path, const std::string& name) {
  // FakeHost stands in for the window, so the text comes back without the file name and reason
  // that the window appends. An open that reports nothing gives an empty string.
  ViewerDocument doc;
  FakeHost host;
  CMFileOpen(doc, host, OpenChoice{path, name});
  return host.messages.empty() ? std::string() : host.messages.back().text;
}

}  // namespace

class WindowExtrasTest : public QObject {
  Q_OBJECT

 private slots:
  // Redirects the settings once for the whole class, before the first Harness builds a window that
  // could read or write them.
  void initTestCase() { UseTestSettings(); }
  void cleanupTestCase() { RemoveTestSettings(); }

  void paletteMenuListsTheChoicesAndRebuilds() {
    Harness h;
    const TempFile movie(TwoPaletteMovie(), "clut.vwm");
    h.Open(movie, "clut.vwm");
    QMenu& menu = h.window.paletteMenu();
    emit menu.aboutToShow();
    // The movie's own CLUTs come between its default choice and the built-in tables. The built-in
    // names depend on the kind of movie: a Director 5 one below offers "grayscale" and not "grey".
    QCOMPARE(Labels(menu), QStringList({"The Movie's Own Choice", "CLUT 1029", "CLUT 1285",
                                        "Built-in: system", "Built-in: grey", "Built-in: mono",
                                        "Built-in: 16", "From &Another Movie..."}));
    QVERIFY(Item(menu, "The Movie's Own Choice")->isChecked());
    h.Click();
    // Attached after the click, so the first step is not counted and each signal from here on
    // stands for a rebuild.
    QSignalSpy builds(&h.window, &shell::ViewerWindow::stepped);
    const std::int16_t position = h.window.document().CurIndex;

    Item(menu, "CLUT 1285")->trigger();
    QCOMPARE(h.window.document().Palette.kind, PaletteOverride::Kind::MovieClut);
    QCOMPARE(h.window.document().Palette.clutId, 1285);
    QCOMPARE(builds.count(), 1);  // the picture on screen is built again
    // The rebuild also emits stepped, so the unchanged index is what shows that the same picture
    // was built again and the cast did not move on.
    QCOMPARE(h.window.document().CurIndex, position);
    QVERIFY(h.window.document().PicturePresent());
    emit menu.aboutToShow();
    QVERIFY(Item(menu, "CLUT 1285")->isChecked());

    Item(menu, "Built-in: grey")->trigger();
    QCOMPARE(h.window.document().Palette.builtInName, std::string("grey"));

    // Another movie's palette is looked up when it is chosen, so it must be
    // there.
    const TempFile paletteMovie(
        BuildResourceFork({{"VWCR", 1024, CastData({})}, {"CLUT", 7, ClutData({0x123456})}}),
        "other.vwm");
    // This kind needs both the file and the CLUT number in it. Number 7 is the one the movie above
    // holds.
    PaletteOverride other;
    other.kind = PaletteOverride::Kind::OtherMovie;
    other.clutId = 7;
    other.otherMovie = MovieSource(paletteMovie.path());
    // The Harness hands this out in place of the palette dialog; an empty value means the dialog
    // was declined.
    h.otherPalette = other;
    Item(menu, "From &Another Movie...")->trigger();
    QCOMPARE(h.window.document().Palette, other);
    h.otherPalette.reset();  // declined: the choice stays
    Item(menu, "From &Another Movie...")->trigger();
    QCOMPARE(h.window.document().Palette, other);
    // One each for CLUT 1285, the grey table and the other movie's palette. The declined choice
    // built nothing.
    QCOMPARE(builds.count(), 3);

    Item(menu, "The Movie's Own Choice")->trigger();
    // A default PaletteOverride means the movie's own choice, which is also what the open below
    // has to return to.
    QCOMPARE(h.window.document().Palette, PaletteOverride{});
    // A palette of this movie is forgotten when another movie opens.
    Item(menu, "CLUT 1029")->trigger();
    const TempFile next(MovieBytes(MovieKind::Riff, 2), "NEXT.MMM");
    h.Open(next, "NEXT.MMM");
    QCOMPARE(h.window.document().Palette, PaletteOverride{});
  }

  // A declined choice of movies leaves the open one and its palette; a
  // built-in table goes with the next movie only where its kind has that
  // table.
  void paletteChoicesAcrossOpens() {
    Harness h;
    const TempFile first(TwoPaletteMovie(), "clut.vwm");
    h.Open(first, "clut.vwm");
    QMenu& menu = h.window.paletteMenu();
    emit menu.aboutToShow();
    Item(menu, "CLUT 1285")->trigger();
    const Bytes movie = MovieBytes(MovieKind::ResourceFork, 2);
    // Two movies in one file are what brings up the chooser. They have the same name in different
    // folders, and both must be listed.
    const TempFile two(fixtures::BuildZip({{"a/movie.vwm", movie}, {"b/movie.vwm", movie}}),
                       "two.zip");
    h.movieChoice.reset();
    h.Open(two, "two.zip");
    // Shows that the open got as far as asking, so the palette and title below survived a real
    // refusal and not an open that never started.
    QCOMPARE(h.chooserLines.size(), std::size_t{2});
    QCOMPARE(h.window.document().Palette.clutId, 1285);
    QCOMPARE(h.window.document().FileTitle, std::string("clut.vwm"));

    emit menu.aboutToShow();
    Item(menu, "Built-in: grey")->trigger();
    const TempFile riff(MovieBytes(MovieKind::Riff, 2), "NEXT.MMM");
    h.Open(riff, "NEXT.MMM");
    // The RIFF movie has a grey table too, so the choice is carried over by name.
    QCOMPARE(h.window.document().Palette.builtInName, std::string("grey"));

    emit menu.aboutToShow();
    Item(menu, "Built-in: mono")->trigger();
    RifxBitmap picture{.member = 1, .width = 4, .height = 2, .depth = 8, .palette = -1};
    picture.bitd = Bytes{0, 1, 2, 3, 4, 5, 254, 255};
    const TempFile rifx(BuildRifxMovie({.libraries = {RifxLibrary{.bitmaps = {picture}}}}).bytes,
                        "movie.dir");
    h.Open(rifx, "movie.dir");
    QCOMPARE(h.window.document().Palette, PaletteOverride{});  // Director 4/5 has no "mono"
    h.Click();
    QVERIFY(h.window.document().PicturePresent());
    // Nothing was cleared since the Harness was built, so this covers the whole test: neither the
    // declined chooser nor the dropped "mono" table may put up a box.
    QVERIFY(h.messages.empty());
  }

  // A Director 4/5 movie's own palette members are offered, and one chosen
  // colours the picture.
  void directorFivePalettesAreOffered() {
    Harness h;
    RifxBitmap picture{.member = 1, .width = 2, .height = 1, .depth = 8, .palette = -1};
    // Two pixels with indices 0 and 1. The right one takes entry 1 of palette member 7, 0x405060,
    // which is the colour checked at the end.
    picture.bitd = Bytes{0, 1};
    const TempFile movie(BuildRifxMovie({.libraries = {RifxLibrary{
                                             .bitmaps = {picture},
                                             .palettes = {RifxPalette{7, {0x102030, 0x405060}}}}}})
                             .bytes,
                         "movie.dir");
    h.Open(movie, "movie.dir");
    QMenu& menu = h.window.paletteMenu();
    emit menu.aboutToShow();
    QVERIFY(Labels(menu).contains("CLUT 7"));
    // Chosen before the first step, so the palette must wait in the document and be applied when
    // the click builds the picture.
    Item(menu, "CLUT 7")->trigger();
    h.Click();
    QVERIFY(h.messages.empty());
    QCOMPARE(h.Paint().pixel(h.window.view().pictureOrigin() + QPoint(1, 0)),
             qRgb(0x40, 0x50, 0x60));
  }

  // Each failure keeps its old text and caption and adds the file and why.
  void failuresSayWhichFileAndWhy() {
    const TempDir dir;
    const std::string missing = (dir.path() / "missing.vwm").string();
    const TempFile junk(Bytes(300, 0x5A), "junk.vwm");
    // The cast has one record and it is not a bitmap, so the file is recognised as a movie and
    // then refused for having nothing to show.
    const TempFile empty(BuildResourceFork({{"VWCR", 1024, CastData({OtherRecord(10)})}}),
                         "empty.vwm");
    fixtures::MacFile wrapped;
    wrapped.resource = MovieBytes(MovieKind::ResourceFork, 2);
    // The movie inside is sound and only the wrapper's checksum is wrong, so the reason has to
    // come from the container.
    const TempFile damaged(fixtures::MacBinary(wrapped, {.badCrc = true}), "movie.bin");
    struct Row {
      std::string path;
      std::string name;
      bool click;
      QString reason;
      // The box's caption: what happened where the seed's messages (about
      // movies that did not load) do not fit.
      QString caption = QStringLiteral("VexilView");
    };
    // The last row keeps the default caption, because there the file is a movie and the old
    // caption still fits.
    const std::vector<Row> rows = {
        {missing, "missing.vwm", false, "missing.vwm: the file does not exist", "No Such File"},
        {junk.path(), "junk.vwm", false,
         "junk.vwm: the file is not a Director movie in a form Vexil reads",
         "Not a Director Movie"},
        {dir.path().string(), "folder.vwm", false, "folder.vwm: it is a folder, not a file",
         "A Folder, Not a Movie"},
        // A container says what stopped it.
        {damaged.path(), "movie.bin", false,
         "movie.bin: MacBinary: the header CRC does not match (the file is damaged)",
         "Cannot Open the File"},
        // The reader's own reason.
        {empty.path(), "empty.vwm", false, "empty.vwm: the movie holds no bitmaps"},
    };
    for (const Row& row : rows) {
      // A fresh window for each row, so the last message cannot be one left over from the row
      // before.
      Harness h;
      h.Open(row.path, row.name);
      if (row.click) h.Click();
      QVERIFY2(!h.messages.empty(), row.name.c_str());
      const Message& message = h.messages.back();
      // The part before the first blank line is the core's own text; the file name and reason
      // follow it.
      const QString oldText = message.text.section("\n\n", 0, 0);
      QCOMPARE(message.text, row.reason.isEmpty() ? oldText : oldText + "\n\n" + row.reason);
      // The same path goes through the core without a window, so this fails if the window rewords
      // the message and does not merely add to it.
      if (!row.click) QCOMPARE(oldText.toStdString(), CoreMessage(row.path, row.name));
      QCOMPARE(message.style, MessageStyle::IconHand);
      QCOMPARE(message.caption, row.caption);
    }
    // Messages that are no failure are as they were.
    Harness h;
    // This box has the IconHand style as well, but with no file involved it must end without a
    // name or a reason.
    h.window.action(kCmFileSave)->trigger();
    QCOMPARE(h.messages.back().text, QString("Sory, This Function Not Available Now."));
  }

  // The reason a reader or builder leaves in the document is given with
  // failures only.
  void theDocumentsReasonGoesWithFailures() {
    ViewerDocument doc;
    doc.FileTitle = "movie.vwm";
    doc.Reason = "the bitmap index ends inside an entry";
    shell::PictureView view(doc, nullptr);
    std::vector<Message> shown;
    view.setMessagePresenter(
        [&](QWidget*, const QString& text, const QString& caption, MessageStyle style) {
          shown.push_back({text, caption, style});
        });
    // The document holds the same reason during both calls. It must be joined to the IconHand
    // message and left off the Ok one.
    view.Show("Cannot Display bitmap", "VexilView", MessageStyle::IconHand);
    view.Show("Bitmap Data saved", "VexilView", MessageStyle::Ok);
    const std::vector<Message> expected = {
        {"Cannot Display bitmap\n\nmovie.vwm: the bitmap index ends inside an entry", "VexilView",
         MessageStyle::IconHand},
        {"Bitmap Data saved", "VexilView", MessageStyle::Ok}};
    QCOMPARE(shown, expected);
  }

  void severalMoviesAreChosenFrom() {
    Harness h;
    const std::vector<std::string> lines = {"A.MMM \u2014 RIFF, 3 bitmaps",
                                            "B.vwm \u2014 Mac, 1 bitmap"};
    // Counted from zero, so this picks the second line.
    h.movieChoice = 1;
    QCOMPARE(h.window.view().ChooseMovie(lines, {}), std::optional<std::size_t>(1));
    QCOMPARE(h.chooserLines, lines);
    h.movieChoice.reset();
    QCOMPARE(h.window.view().ChooseMovie(lines, {}), std::optional<std::size_t>());
    QCOMPARE(h.window.view().ChooseMovie({}, {}), std::optional<std::size_t>());

    // The real dialog, driven without being shown: the tests set its row and call accept or reject
    // as the buttons would.
    shell::MovieChooserDialog dialog(lines, {}, nullptr);
    QCOMPARE(dialog.list().count(), 2);
    QCOMPARE(dialog.list().item(1)->text(), QString::fromStdString(lines[1]));
    dialog.list().setCurrentRow(1);
    dialog.accept();
    QCOMPARE(dialog.chosen(), std::optional<std::size_t>(1));
    // Row 1 is still selected, yet a rejected dialog must report no choice, even after an earlier
    // accept.
    dialog.reject();
    QCOMPARE(dialog.chosen(), std::optional<std::size_t>());

    // Many movies: their count, and a filter that keeps the rows' numbers.
    const std::vector<std::string> disc = {"Data/INTRO.DIR \u2014 RIFX, 3 bitmaps",
                                           "Data/GAME.DIR \u2014 RIFX, 9 bitmaps",
                                           "Extras/CREDITS.DXR \u2014 RIFX, 1 bitmap"};
    shell::MovieChooserDialog many(disc, {}, nullptr);
    QVERIFY(!many.findChildren<QLabel*>().isEmpty());
    bool counted = false;
    // Looks through all the labels, so the count may move to another one without breaking the
    // test.
    for (QLabel* label : many.findChildren<QLabel*>())
      counted = counted || label->text().contains("holds 3 movies");
    QVERIFY(counted);
    // Matches the folder in "Extras/CREDITS.DXR" whatever the case. Rows that do not match are
    // hidden, not removed, so the row number is still the index of the movie.
    many.filter().setText("extras");
    QVERIFY(many.list().item(0)->isHidden());
    QVERIFY(!many.list().item(2)->isHidden());
    // The filter also moves the selection to the row that is left, so accepting right after typing
    // takes a visible movie.
    QCOMPARE(many.list().currentRow(), 2);
    many.accept();
    QCOMPARE(many.chosen(), std::optional<std::size_t>(2));
  }

  // The panel shows the core's facts of the picture on screen, line by line,
  // of each movie opened in turn.
  void factsPanelDescribesThePictureShown() {
    Harness h;
    QCOMPARE(h.window.factsText(), QString("No movie open."));
    for (const MovieKind kind : {MovieKind::ResourceFork, MovieKind::Riff}) {
      const TempFile movie(MovieBytes(kind, 3), FileNameFor(kind));
      h.Open(movie, FileNameFor(kind));
      h.Click();
      // The first click shows position 0, the second position 1, which the panel prints as 2.
      h.Click();
      const BitmapFacts facts = h.window.ShownFacts();
      QCOMPARE(facts.position, 1);
      // A RIFF movie numbers its bitmaps from 1, so the second is 2; the resource fork's start at
      // 1025, so the second is 1026.
      QCOMPARE(facts.id, kind == MovieKind::Riff ? 2 : 1026);
      QVERIFY(facts.offset > 0);
      QVERIFY(facts.problem.empty());
      // The kinds differ in ID, decoder and stored length. The RIFF length also counts what stands
      // before the pixels in the chunk, 6 + 40 = 46 bytes more than the raw BITD of the same
      // picture.
      const bool riff = kind == MovieKind::Riff;
      // The stored bytes: the BITD's own length, or the DIB chunk's data.
      const QStringList expected = {
          "Position: 2",  // counted from 1
          riff ? "ID: 2" : "ID: 1026", "Offset: " + QString::number(facts.offset),
          QStringLiteral("Size: %1 x %2").arg(WidthOf(1)).arg(kMovieHeight), "Depth: 8 bit",
          "RowBytes: " + QString::number(WidthOf(1)), "ClutId: -2", "Palette: grey ramp",
          riff ? "Decoder: stored DIB" : "Decoder: raw 8-bit",
          "Stored bytes: " + QString::number(riff ? 6 + 40 + WidthOf(1) * 2 : WidthOf(1) * 2),
          // the exporter's name, numbered as it has always been
          "Exported as: MOVIE-0001.bmp"};
      QCOMPARE(h.window.factsText(), expected.join('\n'));
    }
    ViewerDocument none;
    // With no movie there is nothing at position 0, and the answer is a problem text in the facts.
    QVERIFY(!shell::MovieFacts().Of(none, 0).problem.empty());
  }

  // The decoder named is the one the stored length picks, and a bitmap no
  // decoder takes says why.
  void factsNameTheDecoderTheLengthPicks() {
    struct Row {
      std::int16_t depth;
      std::uint16_t rowBytes;
      Bytes data;
      std::string decoder;
      std::string palette;
      bool problem;
    };
    // Sixteen equal bytes pack into fewer than 16, so the length differs from the raw one.
    const Bytes packed8 = PackBits(Bytes(16, 7));
    // Each bitmap is 8 x 2, so its raw length is rowBytes * 2: 16, 32 or 64 bytes. Data of exactly
    // that length is raw and other lengths are packed, even the 40 bytes at 16 bit, which are
    // longer than raw. The 4-bit row has its raw length, 4 * 2 = 8, and so finds no decoder.
    const std::vector<Row> rows = {
        {8, 8, Bytes(16, 7), "raw 8-bit", "system", false},
        {8, 8, packed8, "packed 8-bit", "system", false},
        {16, 16, Bytes(32, 1), "raw 16-bit", "none", false},
        {16, 16, Bytes(40, 1), "packed 16-bit", "none", false},
        {32, 32, Bytes(64, 1), "raw 32-bit", "none", false},
        {4, 4, Bytes(8, 0x11), "none", "16 colours", true},  // 4 bits are only ever packed
    };
    for (const Row& row : rows) {
      const TempFile movie(
          BuildResourceFork(
              {{"VWCR", 1024, CastData({BitmapRecord(8, 2, row.rowBytes, row.depth, 0)})},
               {"BITD", 1025, row.data}}),
          "one.vwm");
      Harness h;
      h.Open(movie, "one.vwm");
      // Goes straight to the first bitmap, with no click and no dependence on the direction of
      // stepping.
      h.window.ShowBitmap(0);
      const BitmapFacts facts = h.window.ShownFacts();
      QCOMPARE(facts.decoder, row.decoder);
      QCOMPARE(facts.storedBytes, std::uint64_t{row.data.size()});
      QCOMPARE(!facts.problem.empty(), row.problem);
      QCOMPARE(facts.palette, row.palette);
    }
  }

  // A Director 5 member: its library, number and name, registration point
  // and chunk; a linked member names its file. The facts follow the palette
  // chosen in View > Palette.
  void factsOfDirectorFiveMembers() {
    RifxBitmap picture{.member = 3, .width = 4, .height = 2, .depth = 8, .palette = -1};
    picture.bitd = Bytes{0, 1, 2, 3, 4, 5, 254, 255};
    picture.name = "Sunset";
    // The panel gives the registration point relative to the picture's corner: 22 - 20 = 2 across
    // and 11 - 10 = 1 down.
    picture.top = 10, picture.left = 20, picture.regX = 22, picture.regY = 11;
    RifxBitmap linked{.member = 4,
                      .width = 131,
                      .height = 131,
                      .depth = 16,
                      .name = "PAL.BMP",
                      .linkedFolder = "C:\\ART",
                      .linkedFile = "PAL.BMP"};
    // A linked member has no pixels of its own in the movie; its facts must still be given.
    linked.bitd = Bytes{};
    const BuiltRifx built =
        BuildRifxMovie({.directorFive = true,
                        .libraries = {RifxLibrary{
                            .name = "Scenery", .firstMember = 3, .bitmaps = {picture, linked}}}});
    const TempFile movie(built.bytes, "movie.dir");
    Harness h;
    h.Open(movie, "movie.dir");
    QVERIFY(h.window.document().MovieLoaded());
    h.window.ShowBitmap(0);
    const BitmapFacts facts = h.window.ShownFacts();
    QCOMPARE(facts.memberName, std::string("Sunset"));
    const QStringList text = h.window.factsText().split('\n');
    QCOMPARE(text.mid(0, 4),
             QStringList({"Position: 1", "Library: 1 Scenery", "Member: 3 \"Sunset\"",
                          "Chunk: " + QString::number(built.Find("BITD", 3)->number)}));
    // Find gives the start of the chunk, while the panel gives the start of its data, after the
    // four-byte tag and four-byte length.
    QVERIFY(text.contains("Offset: " + QString::number(built.Find("BITD", 3)->offset + 8)));
    QVERIFY(text.contains("Registration: 2, 1"));
    QVERIFY(text.contains("Decoder: raw 8-bit"));
    // The line belongs to linked members only; the second bitmap below is the one that has it.
    QVERIFY(!h.window.factsText().contains("Linked file"));
    QVERIFY(text.contains("Palette: builtin -1 rainbow"));

    emit h.window.paletteMenu().aboutToShow();
    Item(h.window.paletteMenu(), "Built-in: grayscale")->trigger();
    const QStringList chosen = h.window.factsText().split('\n').filter("Palette: ");
    // Exactly one palette line: the chosen table replaces the movie's own in the text and is not
    // added beside it.
    QCOMPARE(chosen.size(), 1);
    QVERIFY2(chosen[0].contains("grayscale"), qPrintable(chosen[0]));

    h.window.ShowBitmap(1);
    QVERIFY(h.window.factsText().contains("Member: 4 \"PAL.BMP\""));
    // Folder and file are joined with a backslash, as in the stored Windows path.
    QVERIFY(h.window.factsText().contains("Linked file: C:\\ART\\PAL.BMP"));
  }
};

QTEST_MAIN(WindowExtrasTest)
#include "window_extras_test.moc"
