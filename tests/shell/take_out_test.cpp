// Taking pictures out: Save As writes the format the name or the filter
// asks for; Export All starts in the movie's own folder under the pictures
// folder, remembers its choices, asks before replacing files, names files
// after a template and offers the folder at the end.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "shell/export_all_dialog.h"
#include "shell/save_format.h"
#include "shell_harness.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;
namespace fs = std::filesystem;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Reads in binary mode so that no line ending is translated. A file that cannot be opened gives an
// empty string, which then fails the signature checks instead of throwing.
std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The stream is a temporary, closed at the end of the statement,
// so the bytes are written out before the next line of a test runs.
void PutBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Compares the eight bytes that open every PNG file. An empty or shorter string is simply not a
// PNG.
bool IsPng(const std::string& bytes) {
  return bytes.starts_with("\x89PNG\r\n\x1a\n");
}

}  // namespace

// Most slots set what a chooser will answer, trigger the menu action and then look at the files on
// disk and at what the harness recorded. The answer has to be set before the trigger, because the
// chooser is called while the action runs.
class TakeOutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTestSettings(); }
  void cleanupTestCase() { RemoveTestSettings(); }
  // Runs before every slot, so none sees folders or export choices remembered by an earlier one.
  // The first-time expectations below, such as BMP in the dialog or the pictures folder as the
  // start, rely on it.
  void init() { QSettings().clear(); }

  void theTypedExtensionDecidesThenTheFilter() {
    using shell::SaveFormatFor;
    // A known extension wins in either case of letters and the name stays as typed. Without one
    // the filter decides, and without a filter BMP. An unknown extension is kept, so "a.pict" with
    // the PNG filter holds PNG data under that name. A dot in a folder does not count: "dir.png/a"
    // becomes "dir.png/a.bmp".
    const struct {
      const char* path;
      std::optional<PictureFormat> filter;
      PictureFormat format;
      const char* saved;
    } cases[] = {
        {"a.png", PictureFormat::Bmp, PictureFormat::Png, "a.png"},
        {"a.PNG", std::nullopt, PictureFormat::Png, "a.PNG"},
        {"a.Bmp", PictureFormat::Png, PictureFormat::Bmp, "a.Bmp"},
        {"a", PictureFormat::Png, PictureFormat::Png, "a.png"},
        {"a", std::nullopt, PictureFormat::Bmp, "a.bmp"},
        {"a.pict", PictureFormat::Png, PictureFormat::Png, "a.pict"},
        {"dir.png/a", std::nullopt, PictureFormat::Bmp, "dir.png/a.bmp"},
    };
    // The format found first is passed on to WithExtension, so each row checks the two functions
    // as a pair.
    for (const auto& c : cases) {
      const PictureFormat format = SaveFormatFor(c.path, c.filter);
      QCOMPARE(format, c.format);
      QCOMPARE(shell::WithExtension(c.path, format), std::string(c.saved));
    }
  }

  void saveAsWritesPngOrBmpAsAsked() {
    const TempFile movie(MovieBytes(MovieKind::Riff, 2), "MOVIE.MMM");
    const TempDir dir;
    Harness h;
    h.Open(movie, "MOVIE.MMM");
    h.Click();
    // Taken after the click and before any save, as the reference for the pixels of the written
    // file.
    const QImage shown = h.window.view().currentImage();

    h.savePath = (dir.path() / "typed.png").string();
    h.window.action(kCmFileSaveAs)->trigger();
    const std::string png = FileBytes(dir.path() / "typed.png");
    QVERIFY(IsPng(png));
    // QImage equality also compares the pixel format, and a decoded PNG may come back in another
    // one, so it is converted to RGB32 first.
    QCOMPARE(QImage(Q((dir.path() / "typed.png").string())).convertToFormat(QImage::Format_RGB32),
             shown);

    // The filter decides for a name typed without an extension.
    h.window.setSaveChooser([&](QWidget*) {
      // This chooser takes the place of the harness's own, so h.savePath has no effect from here
      // on. It returns the name together with the filter picked, which gives "chosen" the ending
      // ".png".
      return std::optional<shell::SaveChoice>(
          shell::SaveChoice((dir.path() / "chosen").string(), PictureFormat::Png));
    });
    h.window.action(kCmFileSaveAs)->trigger();
    QVERIFY(IsPng(FileBytes(dir.path() / "chosen.png")));

    h.window.setSaveChooser([&](QWidget*) {
      // Name and filter disagree here: the typed ".bmp" must win over the PNG filter.
      return std::optional<shell::SaveChoice>(
          shell::SaveChoice((dir.path() / "plain.bmp").string(), PictureFormat::Png));
    });
    h.window.action(kCmFileSaveAs)->trigger();
    QVERIFY(FileBytes(dir.path() / "plain.bmp").starts_with("BM"));
    // Counted before the failing save below, so that the loop sees just the three successes, one
    // message for each.
    QCOMPARE(h.messages.size(), std::size_t{3});
    for (const Message& m : h.messages) QCOMPARE(m.text, QString("Bitmap Data saved"));

    h.window.setSaveChooser([&](QWidget*) {
      // The folder "missing" was never created, so the file cannot be written and the failure
      // message is expected.
      return std::optional<shell::SaveChoice>((dir.path() / "missing" / "x.png").string());
    });
    h.window.action(kCmFileSaveAs)->trigger();
    QCOMPARE(h.messages.back().text, QString("Cannot save bitmap"));
  }

  // The first export of a movie starts in <Pictures>/<movie>; later ones
  // beside the folder chosen last.
  void exportAllStartsInAFolderNamedAfterTheMovie() {
    const TempFile movie(MovieBytes(MovieKind::Riff, 2), "INTRO.MMM");
    const TempDir dir;
    Harness h;
    h.Open(movie, "INTRO.MMM");
    QStringList offered;
    // The harness's chooser ignores the folder it is offered, so this one takes its place and
    // notes each offer.
    h.window.setExportChooser([&](QWidget*, const QString& folder, int) {
      offered << folder;
      return std::optional<shell::ExportChoice>(
          shell::ExportChoice{Q((dir.path() / "out" / "first").string()), PictureFormat::Bmp});
    });
    h.window.action(shell::kCmExportAll)->trigger();
    h.window.action(shell::kCmExportAll)->trigger();
    QCOMPARE(offered.size(), 2);
    QCOMPARE(
        offered[0],
        QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).filePath("INTRO"));
    // The last choice was out/first, so the next offer goes up to its parent, out, and adds the
    // movie's name without its extension: out/INTRO.
    QCOMPARE(offered[1], Q((dir.path() / "out" / "INTRO").string()));
  }

  // Files there already: the person replaces them, keeps them or stops.
  void exportAllAsksBeforeReplacing() {
    const TempFile movie(MovieBytes(MovieKind::Riff, 3), "MOVIE.MMM");
    const TempDir dir;
    Harness h;
    h.Open(movie, "MOVIE.MMM");
    // This choice stays set for all four exports below, so they write to the same folder under the
    // same three names, MOVIE-0000 to MOVIE-0002.
    h.exportChoice = shell::ExportChoice{Q(dir.path().string()), PictureFormat::Bmp};
    h.window.action(shell::kCmExportAll)->trigger();
    QVERIFY(h.replaceAsked.empty());  // a fresh folder: nothing to ask
    // Kept to compare with at the end, when replacing must bring these exact bytes back.
    const std::string picture = FileBytes(dir.path() / "MOVIE-0001.bmp");
    QVERIFY(picture.starts_with("BM"));
    QCOMPARE(h.offeredFolders, std::vector<QString>{Q(dir.path().string())});
    QVERIFY(h.openedFolders.empty());

    // One file now has foreign content and another is gone, which leaves 0000 and 0001 in place:
    // the question must say 2 existing of 3 in total.
    PutBytes(dir.path() / "MOVIE-0001.bmp", "mine");
    fs::remove(dir.path() / "MOVIE-0002.bmp");
    h.replaceAnswer = shell::ReplaceAnswer::Cancel;
    const std::size_t messages = h.messages.size();
    h.window.action(shell::kCmExportAll)->trigger();
    QCOMPARE(h.replaceAsked.size(), std::size_t{1});
    QCOMPARE(h.replaceAsked[0].existing, 2);
    QCOMPARE(h.replaceAsked[0].total, 3);
    QCOMPARE(h.replaceAsked[0].folder, Q(dir.path().string()));
    // Cancel must leave no trace: no summary is added, and the missing 0002 is not written
    // although nothing stood in its way.
    QCOMPARE(h.messages.size(), messages);  // stopped before anything
    QVERIFY(!fs::exists(dir.path() / "MOVIE-0002.bmp"));

    // Cancel changed nothing, so again two files exist. Keep leaves both alone, "mine" included,
    // and still writes the missing 0002.
    h.replaceAnswer = shell::ReplaceAnswer::Keep;
    h.window.action(shell::kCmExportAll)->trigger();
    QCOMPARE(FileBytes(dir.path() / "MOVIE-0001.bmp"), std::string("mine"));
    QVERIFY(fs::exists(dir.path() / "MOVIE-0002.bmp"));
    QVERIFY2(h.messages.back().text.contains("2 already there kept as they were."),
             qPrintable(h.messages.back().text));

    // Now the folder offer is accepted as well. The earlier offers were answered with false, so
    // exactly one opened folder is expected.
    h.replaceAnswer = shell::ReplaceAnswer::Replace;
    h.openFolder = true;
    h.window.action(shell::kCmExportAll)->trigger();
    QCOMPARE(FileBytes(dir.path() / "MOVIE-0001.bmp"), picture);
    QCOMPARE(h.openedFolders, std::vector<QString>{Q(dir.path().string())});
  }

  void exportAllNamesFilesAfterATemplateAndMakesTransparentPng() {
    const TempFile movie(MovieBytes(MovieKind::ResourceFork, 2), "MOVIE.VWM");
    const TempDir dir;
    Harness h;
    h.Open(movie, "MOVIE.VWM");
    Transparency white;
    white.rgb = 0xFFFFFF;
    // The nullopt is the palette, meaning no override. The last field is the name template, where
    // {pos} becomes the picture's position from 0 in four digits: "shot 0000" and "shot 0001".
    h.exportChoice = shell::ExportChoice{Q(dir.path().string()), PictureFormat::Png, std::nullopt,
                                         white, "shot {pos}"};
    h.window.action(shell::kCmExportAll)->trigger();
    QVERIFY(IsPng(FileBytes(dir.path() / "shot 0000.png")));
    QVERIFY(IsPng(FileBytes(dir.path() / "shot 0001.png")));
    QVERIFY(!fs::exists(dir.path() / "MOVIE-0000.png"));

    // The same template again: the names it gives are the ones asked about.
    h.replaceAnswer = shell::ReplaceAnswer::Cancel;
    // Both templated files exist by now, hence 2. A check against the default MOVIE-0000.png names
    // would find none and ask nothing.
    h.window.action(shell::kCmExportAll)->trigger();
    QCOMPARE(h.replaceAsked.size(), std::size_t{1});
    QCOMPARE(h.replaceAsked[0].existing, 2);
  }

  // The dialog opens with the choices of last time and refuses fields it
  // cannot read, saying which.
  void theExportDialogRemembersAndChecksItsFields() {
    {
      // The settings are empty here, so the dialog shows its defaults. Transparency is disabled
      // while the format is BMP and becomes available once index 1, PNG, is chosen.
      shell::ExportAllDialog dialog("/tmp/x", nullptr);
      QCOMPARE(dialog.formatField().currentText(), QString("BMP"));
      QVERIFY(!dialog.transparencyField().isEnabled());
      dialog.formatField().setCurrentIndex(1);
      QVERIFY(dialog.transparencyField().isEnabled());
      dialog.paletteField().setCurrentText("grey");
      dialog.transparencyField().setCurrentText("#102030");
      dialog.namesField().setText("{name}");
      QString error;
      // The typed texts become values: "grey" a built-in palette, "#102030" the number 0x102030.
      // On a refusal the result is empty and error holds the reason.
      const std::optional<shell::ExportChoice> choice = dialog.choice(error);
      QVERIFY2(choice, qPrintable(error));
      QCOMPARE(choice->format, PictureFormat::Png);
      QVERIFY(choice->palette && choice->palette->kind == PaletteOverride::Kind::BuiltIn);
      QVERIFY(choice->transparency && choice->transparency->rgb == 0x102030u);
      QCOMPARE(choice->names, std::string("{name}"));
      dialog.accept();
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    {
      // A separate dialog, made after the first was accepted and destroyed, so the values can
      // reach it only from outside that object. The folder is the exception: it comes from the
      // constructor argument.
      shell::ExportAllDialog dialog("/tmp/y", nullptr);
      QCOMPARE(dialog.folderField().text(), QString("/tmp/y"));
      QCOMPARE(dialog.formatField().currentText(), QString("PNG"));
      QCOMPARE(dialog.paletteField().currentText(), QString("grey"));
      QCOMPARE(dialog.transparencyField().currentText(), QString("#102030"));
      QCOMPARE(dialog.namesField().text(), QString("{name}"));

      // Each row spoils one field and leaves the other two readable, so the prefix of the error
      // shows which field was refused.
      const struct {
        const char* palette;
        const char* transparent;
        const char* names;
        const char* error;
      } refusals[] = {
          {"nowhere:", "none", "", "Palette: "},
          {"as shown", "pink", "", "Transparent: "},
          {"movie", "none", "{size}", "Names: "},
      };
      for (const auto& r : refusals) {
        dialog.paletteField().setCurrentText(r.palette);
        dialog.transparencyField().setCurrentText(r.transparent);
        dialog.namesField().setText(r.names);
        QString error;
        QVERIFY(!dialog.choice(error));
        QVERIFY2(error.startsWith(r.error), qPrintable(error));
        // Accepting with an unreadable field must not finish the dialog, which also lets the loop
        // go on using it for the next row.
        dialog.accept();
        QVERIFY(dialog.result() != int(QDialog::Accepted));
        QVERIFY(dialog.findChild<QLabel*>() != nullptr);
      }
      // As shown and no transparency are no choice at all.
      dialog.paletteField().setCurrentText("as shown");
      dialog.transparencyField().setCurrentText("none");
      dialog.namesField().clear();
      QString error;
      const std::optional<shell::ExportChoice> choice = dialog.choice(error);
      QVERIFY(choice && !choice->palette && !choice->transparency && choice->names.empty());
    }
  }
};

// Defines main(), so this suite is a program apart from the sounds tests, with its own process id
// and therefore its own settings file.
QTEST_MAIN(TakeOutTest)
#include "take_out_test.moc"
