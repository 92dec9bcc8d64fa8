// The cast sheet's Text, Scripts, Media and Shapes pages through the
// window, as a person uses them: the shared real movies' members against
// their references (the text the view holds byte for byte, a shape drawn,
// the facts of media, Save As writing what vexil-export writes), and an
// open of a movie without texts after one with them showing nothing of
// the first.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <filesystem>
#include <fstream>
#include <map>

#include "exporters_files.h"
#include "fixtures/member_builder.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/sound_builder.h"
#include "fixtures/tool_checks.h"
#include "shell/cast_sheet.h"
#include "shell/export_all_dialog.h"
#include "shell/member_sheet.h"
#include "shell/member_view.h"
#include "shell/window_dialogs.h"
#include "shell_harness.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;
namespace fs = std::filesystem;

// Each name does double duty: it is the kind handed to showKind and the tail of the page's object
// name, so a renamed page must change here as well.
const QStringList kPages = {"Text", "Scripts", "Media", "Shapes"};

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Kind must be one the cast sheet has, as the page is looked up by its object name and
// dereferenced. The call also leaves that page in front with the dock showing, which some tests
// count on. The page belongs to the window, so the reference is good only while the harness lives.
shell::MemberSheet& Page(Harness& h, const QString& kind) {
  shell::CastSheet& sheet = *h.window.findChild<shell::CastSheet*>();
  h.window.findChild<QDockWidget*>(QStringLiteral("castSheet"))->show();
  sheet.showKind(kind);
  return *sheet.findChild<shell::MemberSheet*>(QStringLiteral("memberSheet") + kind);
}

// The text the view holds, its blocks joined by LF as the member stores them.
std::string ViewText(shell::MemberSheet& page) {
  // The raw text keeps characters such as no-break spaces that toPlainText would turn into plain
  // ones, so a comparison byte for byte stays honest. It parts blocks with U+2029, hence the
  // replacement that follows.
  QString raw = page.view().textView().document()->toRawText();
  raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return raw.toStdString();
}

// The mask drops alpha, so only the colour is judged, and one pixel that is not white is enough. A
// null image has no rows and gives false.
bool HasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
  return false;
}

// The shared movies with references, by the name of their folder in
// realdata-members/expected.
struct SharedMovie {
  const char* expected;
  const char* path;  // under ../shared
};
// Movies from realdata-members go by their bare stem; the others by their path with slashes turned
// to underscores and the extension dropped, so realdata-d6/d6/Loop.dcr has its references in
// realdata-d6_d6_Loop.
constexpr SharedMovie kShared[] = {
    {"playsounddemo", "realdata-members/playsounddemo.dir"},
    {"eventest7", "realdata-members/eventest7.dir"},
    {"Datecalc", "realdata-members/Datecalc.dir"},
    {"Log", "realdata-members/Log.dir"},
    {"centipede", "realdata-members/centipede.dir"},
    {"DirectorCastRipper", "realdata-members/DirectorCastRipper.dir"},
    {"AutoDismisser", "realdata-members/AutoDismisser.dir"},
    {"realdata-d8_d8_arcade_kiosk", "realdata-d8/d8/arcade_kiosk.dir"},
    {"realdata-d8_projectors_MAY12", "realdata-d8/projectors/MAY12.DIR"},
    {"realdata-d6_d10_TetriGrounds_TetriGrounds", "realdata-d6/d10/TetriGrounds/TetriGrounds.dir"},
    {"realdata-d6_d10_TetriGrounds_DataExt", "realdata-d6/d10/TetriGrounds/DataExt.cst"},
    {"realdata-d6_d6_Loop", "realdata-d6/d6/Loop.dcr"},
    {"realdata-sound_nonpuppetloop", "realdata-sound/nonpuppetloop.dir"},
    {"realdata_palette2", "realdata/palette2.rsrc"},
};

// The reference files of one member ("1-26.text.txt" → {"text.txt"}).
std::map<std::string, std::vector<std::string>> ReferencesByMember(const fs::path& folder) {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The name is cut at its first dot, not its last, so that "text.txt" stays whole and can be
    // told from the text of another kind. Several files of one member gather under one key.
    const auto dot = name.find('.');
    if (dot == std::string::npos || name == "list.tsv") continue;
    out[name.substr(0, dot)].push_back(name.substr(dot + 1));
  }
  return out;
}

// Must give the same form as the front of a reference file's name: library 1, member 26 is "1-26".
std::string MemberKey(const members::CastMember& m) {
  return std::to_string(m.library) + "-" + std::to_string(m.member);
}

// The reference file a text member's text is compared with.
std::string TextReference(const members::CastMember& m) {
  // Rich text is the one kind whose reference is not named after its row: it is kept as "rte.txt",
  // where a kind called "text" gives "text.txt".
  const std::string_view kind = m.row().name;
  return std::string(kind == "richText" ? "rte" : kind) + ".txt";
}

// A: a field in Mac Roman with a font, a script, a shape; beside a picture.
RifxMovieContents TextsContents() {
  RifxMovieContents contents{.version = 1224, .platform = 1};
  // The id 0x8001 is repeated in the style run of the field below; that link is how the text comes
  // to be shown in Courier.
  contents.fontMap = RifxFontMap({{0x8001, "Courier"}});
  RifxLibrary& lib = contents.libraries[0];
  lib.bitmaps = {RifxBitmap{.member = 1, .width = 4, .height = 2, .depth = 8, .bitd = Bytes(8, 3)}};
  // The literal is broken after \xA7 because a hex escape takes every hex digit that follows, and
  // the "e" of "Grüße" would be swallowed by it. Lines end in \r here and come back from ViewText
  // as \n. The three members are one each for the Text, Scripts and Shapes pages.
  lib.others = {
      RifxOther{2,
                3,
                {},
                {"", "Greeting"},
                {{"STXT", StxtBytes("Gr\x9F\xA7"
                                    "e aus A\rzweite Zeile",
                                    {{0, 0x8001, 1, 14}})}}},
      RifxOther{3, 11, {0, 3}, {"on startMovie\r  go 1\rend", "Main"}},
      RifxOther{4, 8, ShapeRecordBytes(3, 10, 20, 40, 60, 255, 0, 1), {"", "Ring"}},
  };
  return contents;
}

Bytes MovieWithTexts() {
  return BuildRifxMovie(TextsContents()).bytes;
}

// A with a sound and a palette too: a file of every kind Export All writes.
Bytes MovieOfEveryKind() {
  // Members 2 to 4 come from TextsContents, so the sound and the palette take the free numbers 5
  // and 6. There is no media member, which the "Wrote 0 files of media" case depends on.
  RifxMovieContents contents = TextsContents();
  RifxLibrary& lib = contents.libraries[0];
  lib.sounds = {{.member = 5,
                 .name = "click",
                 .chunks = {{"snd ", SndRecord({.frames = 16, .samples = RampSamples(16, 1)})}}}};
  lib.palettes = {{.member = 6, .colours = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000}}};
  return BuildRifxMovie(contents).bytes;
}

// Binary mode keeps line ends as given. The stream is a temporary, so the file is closed by the
// end of the statement and an export started next sees the whole of it.
void PutBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// B: pictures alone.
Bytes MovieWithoutTexts() {
  // The picture makes this a movie that loads, so empty pages after opening it mean that it has no
  // such members and not that the open failed.
  RifxLibrary lib;
  lib.bitmaps = {RifxBitmap{.member = 1, .width = 4, .height = 2, .depth = 8, .bitd = Bytes(8, 5)}};
  return BuildRifxMovie({.libraries = {lib}}).bytes;
}

// Every member page is empty and says so, nothing of movie A left.
void ExpectNothingOfA(Harness& h) {
  // Going through Page brings each sheet to the front before it is checked, so a page that was
  // hidden during the open is tested as a person would then see it. A failed check leaves this
  // function only; the calling test carries on, though it is marked as failed.
  for (const QString& kind : kPages) {
    shell::MemberSheet& page = Page(h, kind);
    QCOMPARE(page.memberCount(), 0);
    QCOMPARE(page.member(0), nullptr);
    QCOMPARE(ViewText(page), std::string());
    QVERIFY(page.view().shapeImage().isNull());
    QVERIFY(!page.view().factsText().contains("Greeting"));
    QVERIFY2(page.view().factsText().startsWith("The movie has no"),
             qPrintable(page.view().factsText()));
  }
}

}  // namespace

// Each test builds or finds a movie, opens it in a Harness and reads the pages back through Page.
// What was saved or exported is held against ExportersFiles, a map from file name to bytes, so the
// window and the exporter cannot drift apart unnoticed.
class MemberPagesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before the first test and cleanupTestCase after the last, so the test
  // settings are in force for every test between.
  void initTestCase() { UseTestSettings(); }
  void cleanupTestCase() { RemoveTestSettings(); }

  void aFieldShowsItsTextInItsFontAndCopiesIt() {
    const TempFile a(MovieWithTexts(), "A.DIR");
    Harness h;
    h.Open(a, "A.DIR");
    shell::MemberSheet& texts = Page(h, "Text");
    QCOMPARE(texts.memberCount(), 1);
    QVERIFY(texts.label(0).contains("Greeting"));
    // Mac Roman: 0x9F ü, 0xA7 ß.
    QCOMPARE(ViewText(texts), std::string("Grüße aus A\nzweite Zeile"));
    QTextEdit& view = texts.view().textView();
    QVERIFY(view.isReadOnly());
    QVERIFY(view.textInteractionFlags() & Qt::TextSelectableByMouse);
    QCOMPARE(view.lineWrapMode(), QTextEdit::WidgetWidth);
    QTextCursor at(view.document());
    // A cursor reports the format of the character before it, so position 1 reads the first
    // letter, "G". The font and the 14 points expected next are those of the style run that starts
    // at offset 0.
    at.setPosition(1);
    QCOMPARE(at.charFormat().fontFamilies().toStringList(), QStringList{"Courier"});
    QCOMPARE(at.charFormat().fontPointSize(), 14.0);
    QVERIFY(texts.view().factsText().contains("Fonts: Courier"));
    QVERIFY(texts.view().factsText().contains("Encoding: mac_roman"));

    // The caller owns the menu, and its actions go with it, so it has to stay alive until the copy
    // action has been triggered.
    std::unique_ptr<QMenu> menu = texts.menu(0);
    QAction* copy = nullptr;
    for (QAction* item : menu->actions())
      if (item->text() == "&Copy Text") copy = item;
    // The null test comes first: without an entry of that exact text the pointer is still null,
    // and the check ends the test before trigger is reached.
    QVERIFY(copy && copy->isEnabled());
    copy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8("Grüße aus A\nzweite Zeile"));

    shell::MemberSheet& scripts = Page(h, "Scripts");
    QCOMPARE(scripts.memberCount(), 1);
    QCOMPARE(ViewText(scripts), std::string("on startMovie\n  go 1\nend"));
    QVERIFY(scripts.view().factsText().contains("Script type: movie"));

    shell::MemberSheet& shapes = Page(h, "Shapes");
    QCOMPARE(shapes.memberCount(), 1);
    const QImage drawn = shapes.view().shapeImage();
    // The size follows from the record's edges, 10, 20, 40 and 60: 60 - 20 = 40 across and 40 - 10
    // = 30 down.
    QCOMPARE(drawn.size(), QSize(40, 30));
    // The right size alone would also pass for a blank image, so some drawing is asked for too.
    QVERIFY(HasInk(drawn));
  }

  void openingAMovieWithoutTextsShowsNothingOfTheOneBefore() {
    const TempFile a(MovieWithTexts(), "A.DIR");
    const TempFile b(MovieWithoutTexts(), "B.DIR");
    // In the first round the Text page is in front while B opens; in the second it is hidden
    // behind Pictures. Text of A could linger by either way, through a page not cleared or through
    // one not refreshed when shown again.
    for (const bool lookedAtBefore : {true, false}) {
      Harness h;
      h.Open(a, "A.DIR");
      shell::MemberSheet& texts = Page(h, "Text");
      // Proves that the page did hold A's text; without that, finding it empty later would show
      // nothing.
      QCOMPARE(texts.memberCount(), 1);
      if (!lookedAtBefore) h.window.findChild<shell::CastSheet*>()->showKind("Pictures");
      h.Open(b, "B.DIR");
      QVERIFY(h.window.document().MovieLoaded());
      ExpectNothingOfA(h);
    }
    // Nor after an open that fails.
    const TempFile notAMovie(TextBytes("just words"), "NOTES.DIR");
    Harness h;
    h.Open(a, "A.DIR");
    QCOMPARE(Page(h, "Text").memberCount(), 1);
    h.Open(notAMovie, "NOTES.DIR");
    QVERIFY(!h.window.document().MovieLoaded());
    ExpectNothingOfA(h);
  }

  void saveAsWritesTheExportersFileUnderItsName() {
    const TempFile a(MovieWithTexts(), "A.DIR");
    const TempDir ours;
    // The exporter runs on the same file with just the kinds saved below, giving the names and
    // bytes that Save As must match.
    const auto exporters = ExportersFiles({"--kinds", "text,scripts,shapes", Q(a.path())});
    Harness h;
    h.Open(a, "A.DIR");
    QString asked;
    std::string answer;
    // The lambda holds asked and answer by reference, so changing answer redirects the next save
    // without setting a new chooser. It answers with another name than the one suggested, which
    // shows that the file goes where the person chose.
    const auto chooser = [&](QWidget*, const QString& suggested, const QString&) {
      asked = suggested;
      return Q((ours.path() / answer).string());
    };
    for (const char* kind : {"Text", "Scripts", "Shapes"}) {
      shell::MemberSheet& page = Page(h, kind);
      page.setSaveChooser(chooser);
      const std::string name = page.suggestedName(0).toStdString();
      // Checked before the lookup further down, since at() throws for a name the exporter did not
      // write.
      QVERIFY2(exporters.contains(name), name.c_str());
      answer = "saved-" + name;
      QVERIFY(page.SaveAs(0));
      // Only the end is compared, because the suggestion may carry a folder in front of the name.
      QVERIFY(asked.endsWith(Q(name)));
      QVERIFY(ReadWholeFile(ours.path() / answer) == exporters.at(name));
      // The next save starts where this one went.
      QCOMPARE(QDir(shell::LastSaveFolder()), QDir(Q(ours.path().string())));
    }
    // A text's RTF, asked for by its extension.
    shell::MemberSheet& texts = Page(h, "Text");
    // The chooser set in the loop is still in place. Only the answer's extension changes, and that
    // alone must switch the same member from plain text to RTF.
    answer = "greeting.rtf";
    QVERIFY(texts.SaveAs(0));
    QVERIFY(ReadWholeFile(ours.path() / answer) == exporters.at("A-text-0000.rtf"));
  }

  void exportAllTakesTheMemberKinds() {
    const TempFile a(MovieWithTexts(), "A.DIR");
    const TempDir ours;
    Harness h;
    h.Open(a, "A.DIR");
    // The folder "out" does not exist yet, so the export has to create it.
    shell::ExportChoice choice{Q((ours.path() / "out").string()), PictureFormat::Bmp};
    // The flags are set by position: the fourth, fifth and seventh are text, scripts and shapes,
    // matching the kinds given to the exporter below. A field added or moved in ExportKinds would
    // shift them without an error.
    choice.kinds = {false, false, false, true, true, false, true, false};
    h.exportChoice = choice;
    h.window.action(shell::kCmExportAll)->trigger();
    const auto expected = ExportersFiles({"--kinds", "text,scripts,shapes", Q(a.path())});
    // One text gives two files, .txt and .rtf; the script and the shape give one each, so 2 + 1 +
    // 1 = 4.
    QCOMPARE(expected.size(), std::size_t{4});
    QVERIFY(FilesIn(ours.path() / "out") == expected);
    QVERIFY(h.messages.back().text.contains("Wrote 4 files of texts"));

    // A movie of texts alone exports them too.
    RifxMovieContents onlyTexts;
    onlyTexts.libraries[0].others = {
        RifxOther{1, 3, {}, {"", "Note"}, {{"STXT", StxtBytes("only")}}}};
    const TempFile c(BuildRifxMovie(onlyTexts).bytes, "C.DIR");
    h.Open(c, "C.DIR");
    QCOMPARE(Page(h, "Text").memberCount(), 1);
    QVERIFY(h.window.action(shell::kCmExportAll)->isEnabled());
    h.exportChoice = shell::ExportChoice{Q((ours.path() / "c").string()), PictureFormat::Bmp};
    // Scripts and shapes are still asked for, but this movie has neither, so the result must equal
    // an export of text alone.
    h.exportChoice->kinds = choice.kinds;
    h.window.action(shell::kCmExportAll)->trigger();
    QVERIFY(FilesIn(ours.path() / "c") == ExportersFiles({"--kinds", "text", Q(c.path())}));
    // Two empty results would also compare equal, so one file is looked for by name.
    QVERIFY(FilesIn(ours.path() / "c").contains("C-text-0000.txt"));

    // The dialog's boxes give those kinds.
    shell::ExportAllDialog dialog(Q(ours.path().string()), nullptr);
    for (const char* box : {"exportKindText", "exportKindScripts", "exportKindShapes"})
      dialog.findChild<QCheckBox*>(box)->setChecked(true);
    // Media is switched off here so that the box's starting state cannot matter. Film loops are
    // left untouched, so the check below also requires that they start switched off.
    dialog.findChild<QCheckBox*>("exportKindMedia")->setChecked(false);
    QString error;
    const std::optional<shell::ExportChoice> chosen = dialog.choice(error);
    QVERIFY(chosen);
    QVERIFY(chosen->kinds.text && chosen->kinds.scripts && chosen->kinds.shapes);
    QVERIFY(!chosen->kinds.media && !chosen->kinds.filmLoops);
  }

  // Files there already of every kind the run writes: one question counts
  // them all, and Keep keeps them all, as vexil-export -n does.
  void exportAllAsksAboutFilesOfEveryKindAndKeepsThemAll() {
    const TempFile movie(MovieOfEveryKind(), "E.DIR");
    const TempDir ours;
    Harness h;
    h.Open(movie, "E.DIR");
    h.exportChoice = shell::ExportChoice{Q(ours.path().string()), PictureFormat::Bmp};
    h.exportChoice->kinds = ExportKinds::All();
    h.window.action(shell::kCmExportAll)->trigger();
    QVERIFY(h.replaceAsked.empty());  // a fresh folder: nothing to ask
    // This first run is the yardstick for the rest of the test: its size gives the totals, and its
    // bytes tell a written file from one kept.
    const std::map<std::string, std::string> first = FilesIn(ours.path());
    QVERIFY(first == ExportersFiles({"--kinds", "all", Q(movie.path())}));
    for (const char* name :
         {"E-0000.bmp", "E-sound-0000.wav", "E-palette-0000.act", "E-palette-0000.gpl",
          "E-text-0000.txt", "E-text-0000.rtf", "E-script-0000.ls", "E-shape-0000.svg"})
      QVERIFY2(first.contains(name), name);

    // The picture gone; every other file one of the person's own.
    const fs::path picture = ours.path() / "E-0000.bmp";
    fs::remove(picture);
    // The word "mine" matches no exported file, so one look at the bytes tells whether a file was
    // kept or written over.
    for (const auto& [name, bytes] : first)
      if (name != "E-0000.bmp") PutBytes(ours.path() / name, "mine");
    const int there = static_cast<int>(first.size()) - 1;
    h.replaceAnswer = shell::ReplaceAnswer::Cancel;
    h.window.action(shell::kCmExportAll)->trigger();
    QCOMPARE(h.replaceAsked.size(), std::size_t{1});
    QCOMPARE(h.replaceAsked[0].existing, there);
    QCOMPARE(h.replaceAsked[0].total, static_cast<int>(first.size()));
    // Cancel stops the whole run: even the missing picture, which would have replaced nothing, is
    // not written.
    QVERIFY(!fs::exists(picture));

    h.replaceAnswer = shell::ReplaceAnswer::Keep;
    h.window.action(shell::kCmExportAll)->trigger();
    // The harness gathers the questions over all runs, so the count goes up by one with each
    // export that asks.
    QCOMPARE(h.replaceAsked.size(), std::size_t{2});
    // Keep still writes what is missing: the picture has the bytes of the first run, while the
    // other files still say "mine".
    for (const auto& [name, bytes] : FilesIn(ours.path()))
      QVERIFY2(name == "E-0000.bmp" ? bytes == first.at(name) : bytes == "mine", name.c_str());
    QVERIFY2(h.messages.back().text.contains(QString::number(there) +
                                             " already there kept as they were."),
             qPrintable(h.messages.back().text));

    h.replaceAnswer = shell::ReplaceAnswer::Replace;
    h.window.action(shell::kCmExportAll)->trigger();
    QVERIFY(FilesIn(ours.path()) == first);

    // A run of texts alone asks about the texts alone.
    PutBytes(ours.path() / "E-script-0000.ls", "mine");
    // Pictures must be switched off by name, since they are on by default. The altered script file
    // is there to show that it is not counted: the .txt and .rtf, put back by the Replace run, are
    // the 2 of 2.
    h.exportChoice->kinds = ExportKinds{.bitmaps = false, .text = true};
    h.replaceAnswer = shell::ReplaceAnswer::Cancel;
    h.window.action(shell::kCmExportAll)->trigger();
    // The fourth question follows those of Cancel, Keep and Replace, so this run's is at index 3.
    QCOMPARE(h.replaceAsked.size(), std::size_t{4});
    QCOMPARE(h.replaceAsked[3].existing, 2);
    QCOMPARE(h.replaceAsked[3].total, 2);
  }

  // The summary says what was written of the kinds asked; the pictures'
  // count only when pictures were asked.
  void exportAllSaysWhatItWroteOfTheKindsAsked() {
    const TempFile movie(MovieOfEveryKind(), "E.DIR");
    Harness h;
    h.Open(movie, "E.DIR");
    struct Case {
      ExportKinds kinds;
      const char* first;  // the first line, before " to FOLDER."
      const char* rest;   // the lines after it
    };
    // The first case leaves bitmaps at its default, on, and so expects pictures. The first kind
    // reported shares its line with the folder, and the others get lines of their own. Texts,
    // scripts and shapes share one count, 2 + 1 + 1 = 4, while the single palette makes 4 files.
    const Case cases[] = {
        {{.text = true}, "Wrote 1 of 1 pictures", "\nWrote 2 files of texts."},
        {{.bitmaps = false, .text = true, .scripts = true, .shapes = true},
         "Wrote 4 files of texts, scripts and shapes",
         ""},
        {{.bitmaps = false, .sounds = true}, "Wrote 1 sound file", ""},
        {{.bitmaps = false, .palettes = true}, "Wrote 4 palette files", ""},
        {{.bitmaps = false, .sounds = true, .palettes = true, .media = true},
         "Wrote 1 sound file",
         "\nWrote 4 palette files."},
        // Asked and none there: said all the same, as the pictures are.
        {{.bitmaps = false, .media = true}, "Wrote 0 files of media", ""},
    };
    for (const Case& c : cases) {
      // A new folder for each case means that no file is there already, so no question about
      // replacing comes up.
      const TempDir ours;
      const QString folder = Q(ours.path().string());
      h.exportChoice = shell::ExportChoice{folder, PictureFormat::Bmp};
      h.exportChoice->kinds = c.kinds;
      h.window.action(shell::kCmExportAll)->trigger();
      const QString said = h.messages.back().text;
      // Only the start is compared, so whatever the message adds after these lines is left open.
      QVERIFY2(said.startsWith(QString::fromLatin1(c.first) + " to " + folder + "." + c.rest),
               qPrintable(said));
      QCOMPARE(said.contains("pictures"), c.kinds.bitmaps);
    }
  }

  void theSharedMoviesMembersEqualTheirReferences() {
    const fs::path shared = fs::path(VEXIL_SHARED_DIR);
    if (!fs::is_directory(shared / "realdata-members" / "expected")) {
      // In CI missing data is a failure, so the comparison cannot drop out unseen; elsewhere the
      // test is skipped. Either macro returns at once.
      if (InCi()) QFAIL("no ../shared/realdata-members (in CI)");
      QSKIP("no ../shared/realdata-members");
    }
    // Counted over all movies and held against minimums at the end, so that a run which compared
    // little cannot pass.
    int texts = 0, shapes = 0, media = 0, facts = 0;
    for (const SharedMovie& movie : kShared) {
      const fs::path path = shared / movie.path;
      const fs::path expected = shared / "realdata-members" / "expected" / movie.expected;
      QVERIFY2(fs::exists(path), movie.path);
      // Used as a checklist: references are struck off as the pages meet them, and what is left at
      // the end has no page.
      auto references = ReferencesByMember(expected);
      const TempDir saved;
      Harness h;
      h.savePath.reset();
      h.Open(path.string(), path.filename().string());
      const std::map<std::string, std::string> exporters =
          ExportersFiles({"--kinds", "all", Q(path.string())});
      for (const QString& kind : kPages) {
        shell::MemberSheet& page = Page(h, kind);
        QString savedTo;
        // Keeps the suggested file name but moves it to the temporary folder, and notes the path
        // in savedTo for reading back. It refers to this round's savedTo, so it serves only while
        // this kind is being checked.
        page.setSaveChooser([&](QWidget*, const QString& suggested, const QString&) {
          return savedTo =
                     Q((saved.path() / fs::path(suggested.toStdString()).filename()).string());
        });
        for (int row = 0; row < page.memberCount(); ++row) {
          // The view shows the chosen member, so this must come before its text, shape or facts
          // are read.
          page.choose(row);
          const members::CastMember& m = *page.member(row);
          const std::string where = std::string(movie.expected) + " " + MemberKey(m);
          // For a member without references this lookup adds an empty entry, which the erase at
          // the end of the row takes out again.
          std::vector<std::string>& left = references[MemberKey(m)];
          // Loops over a copy, because entries are erased from the list itself on the way.
          for (const std::string& reference : std::vector<std::string>(left)) {
            const fs::path file = expected / (MemberKey(m) + "." + reference);
            // A Director 3 button may keep a script too: each reference
            // is of the member of its own kind.
            if (reference.ends_with(".txt") && reference != TextReference(m)) continue;
            // Struck off only after the test above, so a text belonging to another kind stays
            // listed for the page that shows that kind.
            std::erase(left, reference);
            if (reference.ends_with(".txt")) {
              QVERIFY2(ViewText(page) == ReadWholeFile(file), where.c_str());
              ++texts;
            } else if (reference == "shape.json") {
              QVERIFY2(!page.view().shapeImage().isNull(), where.c_str());
              QVERIFY2(page.view().factsText().contains("Shape: "), where.c_str());
              ++shapes;
            } else if (reference.ends_with(".sha1")) {
              // The save runs the chooser, which fills savedTo, so it has to come before the file
              // is read.
              QVERIFY2(page.SaveAs(row), where.c_str());
              const std::string bytes = ReadWholeFile(savedTo.toStdString());
              const std::string sha = QCryptographicHash::hash(QByteArray::fromStdString(bytes),
                                                               QCryptographicHash::Sha1)
                                          .toHex()
                                          .toStdString();
              // The reference starts with the SHA-1 in lower-case hex, a space and the length in
              // bytes, so media can be checked without keeping a copy of it.
              QVERIFY2(ReadWholeFile(file).starts_with(sha + " " + std::to_string(bytes.size())),
                       where.c_str());
              // Named and made as vexil-export names and makes it.
              const std::string name = page.suggestedName(row).toStdString();
              QVERIFY2(exporters.contains(name) && exporters.at(name) == bytes, where.c_str());
              ++media;
            } else if (reference == "filmloop.json") {
              QVERIFY2(page.view().factsText().contains(
                           QStringLiteral("Film loop: %1 frames").arg(m.filmLoop->frames.size())),
                       where.c_str());
              ++facts;
            } else if (reference == "quickTimeMedia.json" || reference == "movie.json") {
              QVERIFY2(page.view().factsText().contains("Linked file: " + Q(m.linked->file)),
                       where.c_str());
              // The JSON is searched as plain text rather than parsed, so the linked name must
              // stand in it exactly as the member holds it.
              QVERIFY2(ReadWholeFile(file).find(m.linked->file) != std::string::npos,
                       where.c_str());
              ++facts;
            }
          }
          // Drops the member once nothing is left to compare. One with a reference still open
          // stays, for a later page or for the check after the loops.
          if (left.empty()) references.erase(MemberKey(m));
        }
      }
      // Every member with a reference is on one of the pages.
      QVERIFY2(references.empty(), (std::string(movie.expected) + " " +
                                    (references.empty() ? "" : references.begin()->first))
                                       .c_str());
    }
    QVERIFY(texts > 200 && shapes >= 8 && media >= 25 && facts >= 40);
  }
};

// Supplies a main that creates the QApplication before any test runs, which widgets, the clipboard
// and the menus need.
QTEST_MAIN(MemberPagesTest)
#include "member_pages_test.moc"
