/*
 * Drives a ViewerWindow through its actions, mouse clicks and drop events, then checks the title,
 * menu states, painted pixels, message boxes and saved files. Each test that needs a window builds
 * its own Harness, which answers the dialogs from openChoice and savePath and collects the boxes
 * in messages, so a test sets the answers before it triggers a command. Movies are built in
 * memory, written to a TempFile and opened through the File menu's action; opening brings up only
 * the hint, and a left click then steps to a picture.
 */
#include "shell/viewer_window.h"

#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/resource_fork_builder.h"
#include "fixtures/riff_builder.h"
#include "fixtures/temp_file.h"
#include "shell/picture_title.h"
#include "viewer/menu_commands.h"

namespace {

using namespace vexil;
using namespace vexil::fixtures;
using shell::PictureView;
using shell::ViewerWindow;

constexpr int kWidth = 40;
constexpr int kHeight = 20;
// Has to land between 0x20 and 0xE0 on the grey ramp, the range the pixel check in
// clickShowsThePictureAndItsTitle accepts.
constexpr std::uint8_t kGrey = 0x80;

// One 8-bit grey-ramp bitmap, every pixel the same grey.
Bytes OneBitmapMovie() {
  // At one byte per pixel the row length equals the width, so BITD holds 40 * 20 = 800 bytes.
  return BuildResourceFork(
      {{"VWCR", 1024, CastData({BitmapRecord(kWidth, kHeight, kWidth, 8, -2)})},
       {"BITD", 1025, Bytes(kWidth * kHeight, kGrey)}});
}

// A RIFF movie whose stored picture uses a compression nothing can show.
Bytes UndisplayableMovie() {
  RiffMovie movie;
  movie.chunks.push_back(CastChunk({BitmapRecord(4, 2, 4, 8)}));
  // A row of four 8-bit pixels needs no padding, so 4 * 2 = 8 bytes are the complete pixel data
  // and the compression value alone keeps the picture from being shown.
  movie.chunks.push_back(DibChunk(1, {.width = 4, .height = 2, .compression = 4}, Bytes(8, 1)));
  return BuildRiffMovie(movie);
}

// The defaulted comparison lets a test check text, caption and style together, or a whole vector
// of boxes in order.
struct Message {
  QString text;
  QString caption;
  MessageStyle style;
  bool operator==(const Message&) const = default;
};

// A window whose message boxes and dialogs are replaced by recorders.
struct Harness {
  Harness() {
    window.setMessagePresenter(
        [this](QWidget*, const QString& text, const QString& caption, MessageStyle style) {
          messages.push_back({text, caption, style});
        });
    // Both choosers read their member when they are called, not now, so a test can change the
    // answer between two triggers.
    window.setOpenChooser([this](QWidget*) { return openChoice; });
    window.setSaveChooser([this](QWidget*) { return savePath; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
  }

  void Open(const TempFile& file, const std::string& name) {
    openChoice = OpenChoice{file.path(), name};
    window.action(kCmFileOpen)->trigger();
  }
  QWidget* viewport() { return window.view().viewport(); }
  // Paints the client area now and returns what it shows.
  QImage Paint() { return viewport()->grab().toImage(); }
  void Click(Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(viewport(), button, {}, QPoint(5, 5));
  }
  // Emits aboutToShow without popping the menu up, which gives the window its chance to refresh
  // the items. Call it after a change and before reading isEnabled or isChecked. The title must
  // match with its ampersand; otherwise nothing is emitted.
  void OpenMenu(const QString& title) {
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
      if (menu->title() == title) emit menu->aboutToShow();
  }

  ViewerWindow window;
  std::vector<Message> messages;
  std::optional<OpenChoice> openChoice;
  // Empty stands for a cancelled dialog.
  std::optional<std::string> savePath;
};

}  // namespace

class ViewerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The window remembers folders and recent files: in Qt's test location,
  // never in the person's own settings.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("VexilTests");
  }

  void startsEmptyWithItsTitleAndMenus() {
    Harness h;
    QCOMPARE(h.window.windowTitle(), QString("VexilView"));
    QVERIFY(!h.window.windowIcon().isNull());
    QCOMPARE(h.window.view().content(), PictureView::Content::Nothing);
    QStringList bar;
    for (QAction* item : h.window.menuBar()->actions()) bar << item->text();
    QCOMPARE(bar, QStringList({"&File", "&Edit", "&View", "&Help"}));
  }

  void menuStatesFollowTheDocument() {
    Harness h;
    const auto enabled = [&](int command) { return h.window.action(command)->isEnabled(); };
    const auto checked = [&](int command) { return h.window.action(command)->isChecked(); };
    h.OpenMenu("&File");
    QVERIFY(!enabled(kCmFileNew));
    QVERIFY(!enabled(kCmFileSave));
    QVERIFY(!enabled(kCmFileSaveAs));
    QVERIFY(enabled(kCmFileOpen));
    h.window.action(kCmBackward)->trigger();
    h.OpenMenu("&View");
    // Both marks are read after each trigger, so a menu with both directions checked, or neither,
    // fails as well.
    QVERIFY(!checked(kCmForward));
    QVERIFY(checked(kCmBackward));
    h.window.action(kCmForward)->trigger();
    h.OpenMenu("&View");
    QVERIFY(checked(kCmForward));
    QVERIFY(!checked(kCmBackward));

    const TempFile movie(OneBitmapMovie(), "movie.vwm");
    h.Open(movie, "movie.vwm");
    h.Click();
    h.OpenMenu("&File");
    QVERIFY(enabled(kCmFileSaveAs));
    QVERIFY(!enabled(kCmFileSave));
  }

  void clickShowsThePictureAndItsTitle() {
    Harness h;
    const TempFile movie(OneBitmapMovie(), "movie.vwm");
    h.Open(movie, "movie.vwm");
    QCOMPARE(h.window.windowTitle(), QString("movie.vwm"));
    QCOMPARE(h.window.view().content(), PictureView::Content::Hint);

    // Only the left button steps.
    h.Click(Qt::RightButton);
    h.Click(Qt::MiddleButton);
    QCOMPARE(h.window.view().content(), PictureView::Content::Hint);

    h.Click();
    QCOMPARE(h.window.view().content(), PictureView::Content::Picture);
    const QImage shown = h.Paint();
    QVERIFY(h.window.windowTitle().startsWith("File: movie.vwm [ 1/1 ] 40x20 8 bit"));
    // Centred in the window, which is larger than the picture.
    const QPoint o = h.window.view().pictureOrigin();
    // The halves are whole numbers: a viewport 641 wide gives (641 - 40) / 2 = 300, and the odd
    // pixel goes to the right.
    QCOMPARE(o,
             QPoint((h.viewport()->width() - kWidth) / 2, (h.viewport()->height() - kHeight) / 2));
    const QRgb grey = shown.pixel(o);
    // The exact level is left open: equal red and green and a middling value are enough to tell
    // that a grey was drawn.
    QCOMPARE(qRed(grey), qGreen(grey));
    QVERIFY(qRed(grey) > 0x20 && qRed(grey) < 0xE0);
    // The far corner is (39, 19) from the origin. Outside the picture, one column to the left and
    // column 42 are tested, which would catch a picture drawn too wide or shifted.
    QCOMPARE(shown.pixel(o + QPoint(kWidth - 1, kHeight - 1)), grey);
    QVERIFY(shown.pixel(o + QPoint(kWidth + 2, 0)) != grey);  // the background beyond it
    QVERIFY(shown.pixel(o - QPoint(1, 0)) != grey);
    QVERIFY(h.messages.empty());
  }

  void hintIsDrawnWhileAMovieIsOpenWithoutPicture() {
    Harness h;
    // Takes the bottom right pixel as the background and looks for one that differs, so no colour
    // is fixed here, but that corner must stay free of text.
    const auto inked = [](const QImage& image) {
      const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (image.pixel(x, y) != background) return true;
      return false;
    };
    // An empty window says how to open a movie: in its middle, below the
    // top, where the click hint goes.
    const QImage empty = h.Paint();
    // With 480 rows this is rows 160 to 319, while the click hint is looked for in rows 0 to 119,
    // so the two areas do not overlap.
    QVERIFY(inked(empty.copy(0, empty.height() / 3, empty.width(), empty.height() / 3)));
    QVERIFY(PictureView::EmptyWindowText().contains(QString::fromUtf8("File \u25b8 Open")));
    QVERIFY(PictureView::EmptyWindowText().contains(QStringLiteral("drop")));
    const TempFile movie(OneBitmapMovie(), "movie.vwm");
    h.Open(movie, "movie.vwm");
    const QImage hint = h.Paint();
    QVERIFY(inked(hint.copy(0, 0, hint.width(), hint.height() / 4)));
    // Not the empty window's words any more.
    QVERIFY(!inked(hint.copy(0, hint.height() / 3, hint.width(), hint.height() / 3)));
    QVERIFY(PictureView::HintText().startsWith('\n'));
    QVERIFY(PictureView::HintText().contains(
        QString::fromUtf8("画像を見るにはウィンドウをマウスでクリックしてください。")));
  }

  void messagesGoThroughThePresenter() {
    Harness h;
    // The File menu is deliberately not opened first: its refresh disables Save, and Qt ignores
    // trigger() on a disabled action, so no message would come.
    h.window.action(kCmFileSave)->trigger();
    QCOMPARE(h.messages.size(), std::size_t{1});
    QCOMPARE(h.messages[0], (Message{"Sory, This Function Not Available Now.", "VexilView",
                                     MessageStyle::IconHand}));
  }

  void saveAsWritesABitmapAndReports() {
    Harness h;
    const TempFile movie(OneBitmapMovie(), "movie.vwm");
    const TempDir dir;
    h.Open(movie, "movie.vwm");
    h.Click();

    h.savePath.reset();  // cancelled: nothing at all
    h.window.action(kCmFileSaveAs)->trigger();
    QVERIFY(h.messages.empty());

    h.savePath = (dir.path() / "picture").string();  // no extension typed
    h.window.action(kCmFileSaveAs)->trigger();
    QVERIFY(std::filesystem::exists(dir.path() / "picture.bmp"));
    // The folder does not exist, so the file cannot be created and the failure message is reached.
    h.savePath = (dir.path() / "missing" / "x.bmp").string();
    h.window.action(kCmFileSaveAs)->trigger();
    // Three triggers give two messages, because the cancelled one is silent.
    QCOMPARE(h.messages.size(), std::size_t{2});
    QCOMPARE(h.messages[0], (Message{"Bitmap Data saved", "VexilView", MessageStyle::Ok}));
    QCOMPARE(h.messages[1], (Message{"Cannot save bitmap", "VexilView", MessageStyle::IconHand}));
  }

  void undisplayablePictureIsReportedOncePerPicture() {
    Harness h;
    const TempFile movie(UndisplayableMovie(), "BAD.MMM");
    h.Open(movie, "BAD.MMM");
    h.Click();
    QCOMPARE(h.window.view().content(), PictureView::Content::Picture);
    // Two paints and a turn of the event loop: a report repeated by each paint, or one posted for
    // later, would have arrived before the comparison.
    h.Paint();
    h.Paint();
    QCoreApplication::processEvents();
    const std::vector<Message> once = {
        {QString::fromUtf8("表示の失敗"), "", MessageStyle::IconHand}};
    QCOMPARE(h.messages, once);
  }

  void dropsOpenOnlyInTheClientArea() {
    Harness h;
    const TempFile movie(OneBitmapMovie(), "movie.vwm");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(movie.path()))});
    // Through the platform window, as a real drag arrives: entered, then
    // dropped on the widget under the point, which hands it to the window.
    const auto drop = [&](QPoint at) {
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(h.window.windowHandle(), &enter);
      QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(h.window.windowHandle(), &dropped);
    };
    // The menu bar's geometry is already in window coordinates; a point in the viewport has to be
    // mapped to them first.
    drop(h.window.menuBar()->geometry().center());
    QCOMPARE(h.window.view().content(), PictureView::Content::Nothing);
    QMimeData web;
    web.setUrls({QUrl("https://example.org/movie.vwm")});
    // Dropped at a point where a local file is accepted below, so only the kind of URL can be the
    // reason that nothing opens.
    h.window.DropFiles(&web, h.viewport()->mapTo(&h.window, QPoint(10, 10)));
    QCOMPARE(h.window.view().content(), PictureView::Content::Nothing);
    drop(h.viewport()->mapTo(&h.window, QPoint(10, 10)));
    QCOMPARE(h.window.view().content(), PictureView::Content::Hint);
    QCOMPARE(h.window.windowTitle(), QString("movie.vwm"));
  }

  void longTitlesAreShortenedInTheName() {
    ViewerDocument doc;
    // The cut would fall inside the three bytes of a CJK letter.
    doc.FileTitle = std::string(44, 'a') + "\xE7\x94\xBB" + std::string(30, 'b');
    doc.CurIndex = 12;
    doc.BitmapCount = 12;
    doc.PicWidth = 320;
    doc.PicHeight = 240;
    doc.PicDepth = 16;
    const std::string title = shell::PictureTitle(doc);
    QVERIFY(title.size() <= shell::kTitleLimit);
    QVERIFY(QString::fromStdString(title).endsWith("... [ 12/12 ] 320x240 16 bit"));
    // Only the name gives way; position, size and depth stay whole. The letter is dropped
    // completely instead of leaving one or two of its bytes, which makes 6 + 44 + 28 = 78 bytes.
    QCOMPARE(title, "File: " + std::string(44, 'a') + "... [ 12/12 ] 320x240 16 bit");
    doc.FileTitle = "movie.vwm";
    QCOMPARE(shell::PictureTitle(doc), std::string("File: movie.vwm [ 12/12 ] 320x240 16 bit"));
  }
};

QTEST_MAIN(ViewerWindowTest)
#include "viewer_window_test.moc"
