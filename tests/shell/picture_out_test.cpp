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
#include <thread>

#include "shell/cast_sheet_model.h"
#include "shell/dib_image.h"
#include "shell_harness.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;
namespace fs = std::filesystem;

std::map<std::string, std::string> FilesIn(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

}  // namespace

class PictureOutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTestSettings(); }
  void cleanupTestCase() { RemoveTestSettings(); }

  // Four bitmaps, the last without a cast record: three files and one
  // failure, in both kinds, byte for byte what the exporter writes.
  void exportAllWritesTheExportersFiles() {
    for (const MovieKind kind : {MovieKind::ResourceFork, MovieKind::Riff}) {
      const TempFile movie(MovieBytes(kind, 4, 3), FileNameFor(kind));
      const TempDir ours;
      const TempDir theirs;
      Harness h;
      h.Open(movie, FileNameFor(kind));
      h.exportChoice = shell::ExportChoice{QString::fromStdString((ours.path() / "out").string()),
                                           shell::ImageKind::Bmp};
      h.window.action(shell::kCmExportAll)->trigger();

      QProcess exporter;
      exporter.start(VEXIL_EXPORT_PATH, {"-o", QString::fromStdString(theirs.path().string()),
                                         QString::fromStdString(movie.path())});
      QVERIFY(exporter.waitForFinished(20000));
      const auto expected = FilesIn(theirs.path());
      QCOMPARE(expected.size(), std::size_t{3});
      QVERIFY(FilesIn(ours.path() / "out") == expected);

      const Message& summary = h.messages.back();  // after the opening's own warning
      QCOMPARE(summary.caption, QString("Export All"));
      QVERIFY(summary.text.startsWith("Wrote 3 of 4 pictures to "));
      QVERIFY(summary.text.contains("1 could not be written."));
      QVERIFY(summary.text.contains("MOVIE-0003.bmp: cannot be built"));
      QCOMPARE(summary.style, MessageStyle::IconHand);
    }
  }

  void exportAllCanBeCancelled() {
    const TempFile movie(MovieBytes(MovieKind::ResourceFork, 2), "MOVIE.VWM");
    Harness h;
    h.Open(movie, "MOVIE.VWM");
    h.exportChoice = shell::ExportChoice{QDir::tempPath(), shell::ImageKind::Bmp};
    // An engine that waits to be cancelled, as a long export would.
    h.window.setExportEngine({[](const shell::ExportJob&, const shell::ExportProgress& progress,
                                 const std::atomic<bool>& cancel) {
                                shell::ExportSummary summary;
                                summary.total = 1000;
                                for (int n = 0; n < 1000 && !cancel; ++n) {
                                  progress(n, 1000);
                                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                }
                                summary.cancelled = cancel;
                                return summary;
                              },
                              {shell::ImageKind::Bmp, shell::ImageKind::Png}});
    QTimer::singleShot(100, &h.window, [&h] {
      if (auto* progress = h.window.findChild<QProgressDialog*>())
        if (auto* button = progress->findChild<QPushButton*>()) button->click();
    });
    h.window.action(shell::kCmExportAll)->trigger();
    QCOMPARE(h.messages.size(), std::size_t{1});
    QVERIFY(h.messages[0].text.contains("Cancelled before the end."));
  }

  void fallbackRefusesWhatItCannotWrite() {
    const TempFile movie(MovieBytes(MovieKind::ResourceFork, 2), "MOVIE.VWM");
    const TempDir dir;
    ViewerDocument doc;
    doc.FilePath = movie.path();
    doc.Source = movie.path();
    const std::atomic<bool> cancel = false;
    const shell::ExportEngine engine = shell::FallbackExportEngine();
    const auto png =
        engine.run({shell::MovieOf(doc), dir.path().string(), shell::ImageKind::Png}, {}, cancel);
    QCOMPARE(png.written, 0);
    QVERIFY(fs::is_empty(dir.path()));
    const TempFile junk(Bytes(100, 1), "junk.vwm");
    doc.FilePath = junk.path();
    doc.Source = junk.path();
    const auto none =
        engine.run({shell::MovieOf(doc), dir.path().string(), shell::ImageKind::Bmp}, {}, cancel);
    QCOMPARE(none.total, 0);
    QVERIFY(!none.problems.empty());
    QCOMPARE(shell::ExportFileName("movie", 7), std::string("movie-0007.bmp"));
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
    const TempDir theirs;
    Harness h;
    h.Open(movie, "MOVIE.VWM");
    shell::CastSheetModel& model = h.window.castModel();
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(2)}));
    QVERIFY(data && data->hasUrls());
    const fs::path dragged = data->urls().constFirst().toLocalFile().toStdString();
    QCOMPARE(QString::fromStdString(dragged.filename().string()), QString("MOVIE-0002.bmp"));
    QVERIFY(data->hasImage());
    QProcess exporter;
    exporter.start(VEXIL_EXPORT_PATH, {"-o", QString::fromStdString(theirs.path().string()),
                                       QString::fromStdString(movie.path())});
    QVERIFY(exporter.waitForFinished(20000));
    QVERIFY(FilesIn(theirs.path())["MOVIE-0002.bmp"] ==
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
    QCOMPARE(recent.size(), 1);
    QCOMPARE(recent[0]->text(), QString::fromStdString(movie.path()));

    Harness fresh;
    fresh.window.recentMenu().actions().constFirst()->trigger();
    QCOMPARE(fresh.window.windowTitle(), QString("MOVIE.VWM"));
    QVERIFY(fresh.window.document().MovieLoaded());
  }
};

QTEST_MAIN(PictureOutTest)
#include "picture_out_test.moc"
