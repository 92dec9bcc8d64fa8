// Getting pictures out: Export All writes what vexil-export writes, can be
// cancelled and sums up; Copy puts the exact pixels on the clipboard; a
// dragged picture is the exporter's file; Save As and Open remember their
// folders; Open Recent reopens.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <map>
#include <stop_token>

#include "exporters_files.h"
#include "fixtures/archive_builder.h"
#include "shell/cast_sheet_model.h"
#include "shell/dib_image.h"
#include "shell_harness.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;
namespace fs = std::filesystem;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

class PictureOutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTestSettings(); }
  void cleanupTestCase() { RemoveTestSettings(); }

  // Four bitmaps, the last without a cast record: three files and one
  // failure, for both kinds of movie, both picture formats and a palette
  // chosen in View > Palette, byte for byte what the exporter writes.
  void exportAllWritesTheExportersFiles() {
    struct Row {
      MovieKind kind;
      PictureFormat format;
      QString palette;  // the View > Palette item chosen first, if any
      QStringList arguments;
    };
    const std::vector<Row> rows = {
        {MovieKind::ResourceFork, PictureFormat::Bmp, {}, {}},
        {MovieKind::Riff, PictureFormat::Bmp, "Built-in: system", {"--palette", "system"}},
        {MovieKind::ResourceFork,
         PictureFormat::Png,
         "Built-in: system",
         {"--format", "png", "--palette", "system"}},
        {MovieKind::Riff, PictureFormat::Png, {}, {"--format", "png"}},
    };
    for (const Row& row : rows) {
      const TempFile movie(MovieBytes(row.kind, 4, 3), FileNameFor(row.kind));
      const TempDir ours;
      Harness h;
      h.Open(movie, FileNameFor(row.kind));
      if (!row.palette.isEmpty()) {
        emit h.window.paletteMenu().aboutToShow();
        for (QAction* item : h.window.paletteMenu().actions())
          if (item->text() == row.palette) item->trigger();
        QCOMPARE(h.window.document().Palette.kind, PaletteOverride::Kind::BuiltIn);
      }
      h.exportChoice = shell::ExportChoice{Q((ours.path() / "out").string()), row.format};
      h.window.action(shell::kCmExportAll)->trigger();

      const auto expected = ExportersFiles(row.arguments + QStringList{Q(movie.path())});
      QCOMPARE(expected.size(), std::size_t{3});
      QVERIFY(expected.contains(std::string("MOVIE-0002") + ExtensionFor(row.format)));
      QVERIFY(FilesIn(ours.path() / "out") == expected);

      const Message& summary = h.messages.back();  // after the opening's own warning
      QCOMPARE(summary.caption, QString("Export All"));
      QVERIFY(summary.text.startsWith("Wrote 3 of 4 pictures to " +
                                      Q((ours.path() / "out").string()) + "."));
      QVERIFY(summary.text.contains("1 could not be written."));
      QVERIFY2(summary.text.contains(
                   Q(std::string("MOVIE-0003") + ExtensionFor(row.format) + " (position 3, ID ")),
               qPrintable(summary.text));
      QCOMPARE(summary.style, MessageStyle::IconHand);
    }
  }

  // A movie chosen from several in a zip: only its pictures, where and as
  // vexil-export --movie puts them; Save As offers the same names.
  void exportAllOfAMovieInsideAnArchive() {
    const TempFile zip(BuildZip({{"disk/A.MMM", MovieBytes(MovieKind::Riff, 3)},
                                 {"disk/B.VWM", MovieBytes(MovieKind::ResourceFork, 2)}}),
                       "movies.zip");
    const TempDir ours;
    Harness h;
    h.movieChoice = 1;
    h.Open(zip, "movies.zip");
    QCOMPARE(h.chooserLines.size(), std::size_t{2});
    QVERIFY(h.window.document().MovieLoaded());
    h.exportChoice = shell::ExportChoice{Q(ours.path().string()), PictureFormat::Bmp};
    h.window.action(shell::kCmExportAll)->trigger();

    // The exporter's names, in the folder chosen itself: the viewer exports
    // the one movie open, so no folder below it is made after the disc's.
    const auto exporters = ExportersFiles({"--movie", "disk/B.VWM", Q(zip.path())});
    QCOMPARE(exporters.size(), std::size_t{2});
    QVERIFY(exporters.contains("disk/B.VWM/B-0001.bmp"));
    std::map<std::string, std::string> expected;
    for (const auto& [file, bytes] : exporters)
      expected[fs::path(file).filename().string()] = bytes;
    QVERIFY(FilesIn(ours.path()) == expected);
    QCOMPARE(h.messages.back().text, "Wrote 2 of 2 pictures to " + Q(ours.path().string()) + ".");
    QCOMPARE(h.messages.back().style, MessageStyle::Ok);

    h.Click();
    QVERIFY(h.window.suggestedSavePath().endsWith("/B-0000.bmp"));
    // A bare movie opened next is named after its file again.
    const TempFile bare(MovieBytes(MovieKind::Riff, 1), "BARE.MMM");
    h.Open(bare, "BARE.MMM");
    h.Click();
    QVERIFY(h.window.suggestedSavePath().endsWith("/BARE-0000.bmp"));
  }

  // Cancel in the progress dialog stops the engine between pictures: the
  // worker holds after the second picture until the person has cancelled.
  void exportAllCanBeCancelled() {
    const TempFile movie(MovieBytes(MovieKind::ResourceFork, 6), "MOVIE.VWM");
    const TempDir ours;
    Harness h;
    h.Open(movie, "MOVIE.VWM");
    h.exportChoice = shell::ExportChoice{Q(ours.path().string()), PictureFormat::Bmp};
    std::vector<int> totals;
    h.window.setExportEngine([&](const shell::ExportJob& job,
                                 const shell::PictureProgress& progress, std::stop_token stop) {
      return shell::ExportWithLibrary(
          job,
          [&](int done, int total) {
            totals.push_back(total);
            progress(done, total);
            if (done != 2) return;
            QMetaObject::invokeMethod(
                &h.window,
                [&h] {
                  auto* dialog = h.window.findChild<QProgressDialog*>();
                  QVERIFY(dialog && dialog->isVisible());
                  dialog->findChild<QPushButton*>()->click();
                },
                Qt::BlockingQueuedConnection);
          },
          std::move(stop));
    });
    h.window.action(shell::kCmExportAll)->trigger();
    QCOMPARE(FilesIn(ours.path()).size(), std::size_t{2});
    QVERIFY(!totals.empty() && std::ranges::all_of(totals, [](int t) { return t == 6; }));
    QCOMPARE(h.messages.size(), std::size_t{1});
    QCOMPARE(h.messages[0].text, "Wrote 2 of 6 pictures to " + Q(ours.path().string()) +
                                     ".\nCancelled before the end.");
  }

  // A movie whose file has gone since it was opened says why, and nothing is
  // written.
  void exportAllOfAVanishedMovieSaysWhy() {
    const TempFile movie(MovieBytes(MovieKind::Riff, 2), "GONE.MMM");
    const std::string path = movie.path();
    const TempDir ours;
    Harness h;
    h.Open(movie, "GONE.MMM");
    QVERIFY(h.window.document().MovieLoaded());
    QVERIFY(fs::remove(path));
    h.exportChoice = shell::ExportChoice{Q(ours.path().string()), PictureFormat::Png};
    h.window.action(shell::kCmExportAll)->trigger();
    const Message& summary = h.messages.back();
    QVERIFY2(summary.text.startsWith("Wrote 0 of 0 pictures"), qPrintable(summary.text));
    QVERIFY2(summary.text.contains(Q(path + ": ")), qPrintable(summary.text));
    QCOMPARE(summary.style, MessageStyle::IconHand);
    QVERIFY(fs::is_empty(ours.path()));
  }

  void copyPutsThePictureOnTheClipboard() {
    const TempFile movie(MovieBytes(MovieKind::Riff, 3), "MOVIE.MMM");
    Harness h;
    h.Open(movie, "MOVIE.MMM");
    h.Click();
    h.Click();
    QGuiApplication::clipboard()->clear();
    h.Key(Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    const ViewerDocument& doc = h.window.document();
    const std::optional<QImage> picture =
        shell::DibToImage(doc.hDibHeader.bytes(), doc.hDibBits.bytes());
    QVERIFY(picture);
    QCOMPARE(copied.size(), QSize(WidthOf(1), kMovieHeight));
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
             picture->convertToFormat(QImage::Format_RGB32));
  }

  void draggedPictureIsTheExportersFile() {
    const TempFile movie(MovieBytes(MovieKind::ResourceFork, 3), "MOVIE.VWM");
    Harness h;
    h.Open(movie, "MOVIE.VWM");
    shell::CastSheetModel& model = h.window.castModel();
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(2)}));
    QVERIFY(data && data->hasUrls());
    const fs::path dragged = data->urls().constFirst().toLocalFile().toStdString();
    QCOMPARE(QString::fromStdString(dragged.filename().string()), QString("MOVIE-0002.bmp"));
    QVERIFY(data->hasImage());
    QProcess exporter;
    QVERIFY(ExportersFiles({Q(movie.path())})["MOVIE-0002.bmp"] ==
            FilesIn(dragged.parent_path())["MOVIE-0002.bmp"]);
  }

  void saveAsAndOpenRememberTheirFolders() {
    QSettings().clear();
    const TempFile movie(MovieBytes(MovieKind::ResourceFork, 3), "MOVIE.VWM");
    const TempDir dir;
    Harness h;
    h.Open(movie, "MOVIE.VWM");
    h.Click();
    h.Click();
    h.savePath = (dir.path() / "kept.bmp").string();
    h.window.action(kCmFileSaveAs)->trigger();
    QCOMPARE(h.window.suggestedSavePath(),
             QDir(QString::fromStdString(dir.path().string())).filePath("MOVIE-0001.bmp"));
    h.Click();
    QVERIFY(h.window.suggestedSavePath().endsWith("/MOVIE-0002.bmp"));

    // The movie opened is first in Open Recent, and its folder is where
    // Open starts.
    const QString opened = QString::fromStdString(fs::path(movie.path()).parent_path().string());
    QCOMPARE(QSettings().value("paths/lastOpenFolder").toString(), opened);
    h.OpenMenu("&File");
    emit h.window.recentMenu().aboutToShow();
    const QList<QAction*> recent = h.window.recentMenu().actions();
    QCOMPARE(recent.size(), 3);  // the movie, a separator, Clear Menu
    QCOMPARE(recent[0]->text(), QString::fromStdString(movie.path()));
    QCOMPARE(recent[2]->text(), QString("&Clear Menu"));

    Harness fresh;
    fresh.window.recentMenu().actions().constFirst()->trigger();
    QCOMPARE(fresh.window.windowTitle(), QString("MOVIE.VWM"));
    QVERIFY(fresh.window.document().MovieLoaded());
  }
};

QTEST_MAIN(PictureOutTest)
#include "picture_out_test.moc"
