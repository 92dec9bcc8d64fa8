// Finding the picture: Go To, the cast sheet moved through by keys and typing,
// its filter and labels, the sheet alone; taking out a selection; the Open
// dialog's first filter; Open Recent; the list of shortcuts.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <fstream>

#include "fixtures/archive_builder.h"
#include "fixtures/rifx_builder.h"
#include "shell/cast_sheet_filter.h"
#include "shell/cast_sheet_model.h"
#include "shell/go_to_dialog.h"
#include "shell/open_dialog.h"
#include "shell/shortcuts_dialog.h"
#include "shell/start_position.h"
#include "shell_harness.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using namespace vexil::fixtures;
namespace fs = std::filesystem;

std::uint32_t Grey(int x, int y) {
  return static_cast<std::uint32_t>(x * 16 + y);
}

// Five named (and one unnamed) Director 5 members of two sizes and depths.
BuiltRifx NamedMovie() {
  RifxLibrary library{.name = "Internal", .firstMember = 1};
  const struct {
    const char* name;
    std::int16_t width;
    std::int16_t depth;
  } members[] = {{"Sunset", 8, 8},   {"Sea", 8, 8}, {"Tree", 16, 1},
                 {"Sunrise", 16, 8}, {"", 8, 8},    {"Seal", 8, 8}};
  std::uint16_t member = 1;
  for (const auto& m : members) {
    RifxBitmap bitmap{.member = member++, .width = m.width, .height = 4, .depth = m.depth};
    bitmap.bitd = RifxRawRows(m.width, 4, m.depth, Grey);
    bitmap.name = m.name;
    library.bitmaps.push_back(bitmap);
  }
  return BuildRifxMovie({.directorFive = true, .libraries = {library}});
}

BitmapFacts Facts(int position, std::int32_t id, const char* name, std::int16_t width = 8,
                  std::int16_t depth = 8) {
  BitmapFacts f;
  f.position = position;
  f.id = id;
  f.memberName = name;
  f.width = width;
  f.height = 4;
  f.depth = depth;
  return f;
}

const std::vector<BitmapFacts> kFacts = {Facts(0, 1025, "Sunset"), Facts(1, 1026, "Sea"),
                                         Facts(2, 1027, "Tree", 16, 1), Facts(3, 1028, "sea")};

void KeyOnSheet(Harness& h, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QTest::keyClick(&h.window.castList(), key, modifiers);
}

}  // namespace

class FindingTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { UseTestSettings(); }
  void cleanup() { RemoveTestSettings(); }

  void goToFindsByPositionIdOrName() {
    using shell::GoToKind;
    struct Row {
      GoToKind kind;
      const char* text;
      std::optional<int> found;
      const char* why;
    };
    const Row rows[] = {
        // What is typed says which: a number a position, else a name.
        {GoToKind::Typed, "4", 3, ""},
        {GoToKind::Typed, "sea", 1, ""},
        {GoToKind::Typed, "9", {}, "There is no position 9: the movie's bitmaps are 1 to 4."},
        {GoToKind::Position, "1", 0, ""},
        {GoToKind::Position, " 4 ", 3, ""},
        {GoToKind::Position, "0", {}, "There is no position 0: the movie's bitmaps are 1 to 4."},
        {GoToKind::Position, "5", {}, "There is no position 5: the movie's bitmaps are 1 to 4."},
        {GoToKind::Position, "two", {}, "\"two\" is not a number."},
        {GoToKind::Id, "1027", 2, ""},
        {GoToKind::Id, "1", {}, "No bitmap has ID 1."},
        {GoToKind::Name, "sea", 1, ""},  // whole names first, in any case
        {GoToKind::Name, "SUN", 0, ""},  // else the first that begins so
        {GoToKind::Name, "tr", 2, ""},
        {GoToKind::Name, "moon", {}, "No bitmap is named \"moon\"."},
        {GoToKind::Name, "", {}, "Type a position, an ID or a name."},
    };
    for (const Row& row : rows) {
      QString why;
      QCOMPARE(shell::FindGoToTarget(row.kind, row.text, kFacts, 4, why), row.found);
      QCOMPARE(why, QString(row.why));
    }
  }

  // The dialog stays open and says why until the text names a bitmap; the
  // window then shows it and counts it from 1.
  void goToShowsTheBitmapChosen() {
    shell::GoToDialog dialog(kFacts, 4, nullptr);
    dialog.text().setText("9");
    dialog.accept();
    QVERIFY(!dialog.chosen());
    QVERIFY(dialog.problem().text().contains("1 to 4"));
    // As it opens, a name is found as well as a position.
    dialog.text().setText("tree");
    dialog.accept();
    QCOMPARE(dialog.chosen(), std::optional<int>(2));
    QVERIFY(dialog.minimumWidth() >=
            dialog.fontMetrics().horizontalAdvance(
                "There is no position 9: the movie's bitmaps are 1 to 4."));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    const BuiltRifx built = NamedMovie();
    const TempFile movie(built.bytes, "named.dir");
    Harness h;
    std::vector<BitmapFacts> given;
    h.window.setGoToChooser([&](QWidget*, const std::vector<BitmapFacts>& facts, int bitmaps) {
      given = facts;
      QString why;
      return shell::FindGoToTarget(shell::GoToKind::Name, "sunrise", facts, bitmaps, why);
    });
    h.Open(movie, "named.dir");
    QVERIFY(h.window.document().MovieLoaded());
    QCOMPARE(h.window.action(shell::kCmGoTo)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    h.Key(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(given.size(), std::size_t{6});
    QCOMPARE(h.builtPosition(), 3);
    QVERIFY2(h.window.statusText().startsWith("Position 4 of 6 bitmaps"),
             qPrintable(h.window.statusText()));
    QVERIFY(h.window.factsText().contains("Member: 4 \"Sunrise\""));
    QVERIFY(h.window.factsText().contains("Exported as: named-0003.bmp"));
    // With the names and format Export All was last given.
    QSettings().setValue("exportAll/names", "{name}-{pos}");
    QSettings().setValue("exportAll/format", static_cast<int>(PictureFormat::Png));
    h.window.ShowBitmap(3);
    QVERIFY2(h.window.factsText().contains("Exported as: Sunrise-0003.png"),
             qPrintable(h.window.factsText()));
  }

  // Labels carry the names where the movie has them, and the sheet can be
  // moved through by keys and by typing a name or a position.
  void theSheetIsMovedThroughByKeys() {
    const BuiltRifx built = NamedMovie();
    const TempFile movie(built.bytes, "named.dir");
    Harness h;
    h.Open(movie, "named.dir");
    shell::CastSheetModel& model = h.window.castModel();
    QVERIFY(QTest::qWaitFor([&] { return model.factsAt(0) != nullptr; }, 2000));
    const auto label = [&](int row) {
      return model.data(model.index(row), Qt::DisplayRole).toString().section('\n', 0, 0);
    };
    QCOMPARE(label(0), QString("1  Sunset"));
    QCOMPARE(label(4), QString("5  #5"));  // no name: the member number
    QListView& sheet = h.window.castList();
    sheet.setFocus();
    QVERIFY(QTest::qWaitFor([&] { return sheet.hasFocus(); }, 1000));
    h.window.ShowBitmap(0);
    // Right and Left move one thumbnail, Down a row, End and Home to the
    // ends; each shows its picture.
    const int columns = std::max(1, sheet.viewport()->width() / sheet.gridSize().width());
    struct Step {
      Qt::Key key;
      int shown;
    };
    const Step steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2},
                          {Qt::Key_Left, 1},  {Qt::Key_End, 5},
                          {Qt::Key_Home, 0},  {Qt::Key_Down, std::min(columns, 5)}};
    for (const Step& step : steps) {
      KeyOnSheet(h, step.key);
      QCOMPARE(sheet.currentIndex().row(), step.shown);
      QCOMPARE(h.builtPosition(), step.shown);
    }
    // Typing finds by name, then a key typed again goes on to the next.
    KeyOnSheet(h, Qt::Key_Home);
    QTest::keyClicks(&sheet, "tr");
    QCOMPARE(h.builtPosition(), 2);
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(&sheet, "s");
    QCOMPARE(h.builtPosition(), 3);  // Sunrise, the next from Tree
    QTest::keyClicks(&sheet, "s");
    QCOMPARE(h.builtPosition(), 5);  // Seal
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(&sheet, "5");
    QCOMPARE(h.builtPosition(), 4);  // position 5 counted from 1
    // Backspace takes back a letter just typed, and otherwise steps back.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(&sheet, "t");
    KeyOnSheet(h, Qt::Key_Backspace);
    QCOMPARE(h.builtPosition(), 2);
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    KeyOnSheet(h, Qt::Key_Backspace);
    QCOMPARE(h.builtPosition(), 1);
    // Away from the sheet the keys step the picture as they always have.
    h.window.view().setFocus();
    h.window.ShowBitmap(0);
    h.Key(Qt::Key_Right);
    QCOMPARE(h.builtPosition(), 1);
  }

  void theFilterKeepsMatchingRows() {
    struct Row {
      const char* filter;
      QList<int> shown;
    };
    const Row rows[] = {
        {"", {0, 1, 2, 3}},  {"sea", {1, 3}}, {"SUN", {0}},        {"1-bit", {2}},
        {"8bit", {0, 1, 3}}, {"16x4", {2}},   {"8x4 sea", {1, 3}}, {"16×4 8-bit", {}},
        {"3", {2}},          {"1026", {1}},   {"moon", {}},
    };
    for (const Row& row : rows) {
      QList<int> shown;
      for (const BitmapFacts& f : kFacts)
        if (shell::SheetFilterMatches(row.filter, f, f.position)) shown << f.position;
      QCOMPARE(shown, row.shown);
    }

    const BuiltRifx built = NamedMovie();
    const TempFile movie(built.bytes, "named.dir");
    Harness h;
    h.Open(movie, "named.dir");
    QListView& sheet = h.window.castList();
    h.window.castFilterBox().setText("sea");
    QList<int> visible;
    for (int row = 0; row < h.window.castModel().rowCount(); ++row)
      if (!sheet.isRowHidden(row)) visible << row;
    QCOMPARE(visible, QList<int>({1, 5}));  // Sea, Seal: rows stay positions
    h.window.castFilterBox().clear();
    QVERIFY(!sheet.isRowHidden(0));
  }

  // The sheet alone fills the window; choosing a thumbnail there shows its
  // picture with the window as it was.
  void theSheetAloneAndBack() {
    const TempFile movie(MovieBytes(MovieKind::ResourceFork, 4), "MOVIE.VWM");
    Harness h;
    h.Open(movie, "MOVIE.VWM");
    QAction* only = h.window.action(shell::kCmSheetOnly);
    only->trigger();
    QVERIFY(h.window.sheetOnly());
    QVERIFY(only->isChecked());
    QVERIFY(h.window.view().isHidden());
    QVERIFY(h.window.castDock().isVisible());
    QTRY_VERIFY(h.window.castDock().width() > h.window.width() / 2);
    QListView& sheet = h.window.castList();
    sheet.setCurrentIndex(h.window.castModel().index(2));
    KeyOnSheet(h, Qt::Key_Return);
    QVERIFY(!h.window.sheetOnly());
    QVERIFY(!only->isChecked());
    QVERIFY(h.window.view().isVisible());
    QCOMPARE(h.shown(), 2);
  }

  // Several thumbnails selected go out through the Export All engine, those
  // alone, under the names Export All gives them.
  void selectedThumbnailsAreExported() {
    const TempFile movie(MovieBytes(MovieKind::Riff, 5), "MOVIE.MMM");
    const TempDir out;
    Harness h;
    h.Open(movie, "MOVIE.MMM");
    h.OpenMenu("&File");
    QVERIFY(!h.window.action(shell::kCmExportSelected)->isEnabled());
    QListView& sheet = h.window.castList();
    auto& model = h.window.castModel();
    sheet.selectionModel()->select(model.index(1), QItemSelectionModel::Select);
    sheet.selectionModel()->select(model.index(3), QItemSelectionModel::Select);
    sheet.selectionModel()->select(model.index(4), QItemSelectionModel::Select);
    QCOMPARE(h.window.selectedPositions(), std::vector<int>({1, 3, 4}));
    h.OpenMenu("&File");
    QVERIFY(h.window.action(shell::kCmExportSelected)->isEnabled());
    // Stepping keeps the selection.
    h.Click();
    QCOMPARE(h.window.selectedPositions(), std::vector<int>({1, 3, 4}));
    h.exportChoice =
        shell::ExportChoice{QString::fromStdString(out.path().string()), PictureFormat::Bmp};
    h.messages.clear();
    h.window.action(shell::kCmExportSelected)->trigger();
    QStringList written = QDir(QString::fromStdString(out.path().string())).entryList(QDir::Files);
    QCOMPARE(written, QStringList({"MOVIE-0001.bmp", "MOVIE-0003.bmp", "MOVIE-0004.bmp"}));
    QCOMPARE(h.messages.size(), std::size_t{1});
    QVERIFY2(h.messages[0].text.startsWith("Wrote 3 of 3 selected pictures"),
             qPrintable(h.messages[0].text));
  }

  // Names without an extension and with an ISO 9660 version show under the
  // first filter, files of other programs do not; All Files shows them all.
  void theFirstFilterShowsWhatVexilReads() {
    const TempDir dir;
    for (const char* name : {"demo.vwm", "HCKRSPC7.MMM;1", "INTRO", "disc.iso", "notes.txt"})
      std::ofstream(dir.path() / name) << "x";
    fs::create_directory(dir.path() / "folder.d");
    const QString folder = QString::fromStdString(dir.path().string());
    shell::OpenDialog dialog(nullptr, QString(), folder);
    QCOMPARE(dialog.selectedNameFilter().section(' ', 0, 2), QString("All Supported Files"));
    auto* files = qobject_cast<QFileSystemModel*>(dialog.proxy().sourceModel());
    QVERIFY(files);
    const auto listed = [&] {
      QStringList names;
      const QModelIndex root = dialog.proxy().mapFromSource(files->index(folder));
      for (int row = 0; row < dialog.proxy().rowCount(root); ++row)
        names << dialog.proxy().index(row, 0, root).data().toString();
      names.sort(Qt::CaseInsensitive);
      return names;
    };
    QVERIFY(QTest::qWaitFor([&] { return listed().size() >= 5; }, 3000));
    QCOMPARE(listed(),
             QStringList({"demo.vwm", "disc.iso", "folder.d", "HCKRSPC7.MMM;1", "INTRO"}));
    // As the person picks it in the list of filters.
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    QVERIFY(types);
    types->setCurrentIndex(types->count() - 1);
    emit types->activated(types->count() - 1);
    emit types->textActivated(types->currentText());
    QVERIFY(QTest::qWaitFor([&] { return listed().size() == 6; }, 3000));
    QVERIFY(listed().contains("notes.txt"));
    // And back.
    types->setCurrentIndex(0);
    emit types->activated(0);
    emit types->textActivated(types->currentText());
    QVERIFY(QTest::qWaitFor([&] { return listed().size() == 5; }, 3000));
    QVERIFY(!listed().contains("notes.txt"));
    // The filters read as names, with their patterns once.
    QVERIFY(shell::OpenFilterLabels().contains("Director movies (*.dir *.dxr *.cst)"));
    QVERIFY(shell::OpenFilterLabels().contains("Director 2 and 3 movies (*.vwm *.mmm)"));
    QCOMPARE(types->count(), shell::OpenFilterLabels().size());
  }

  // Open Recent opens the movie chosen inside a file without asking, drops
  // files that are gone, and can be cleared.
  void openRecentRemembersTheMovieInside() {
    const Bytes movie = MovieBytes(MovieKind::ResourceFork, 2);
    const Bytes other = MovieBytes(MovieKind::Riff, 3);
    const TempFile zip(BuildZip({{"a/one.vwm", movie}, {"b/TWO.MMM", other}}), "disc.zip");
    auto gone = std::make_unique<TempFile>(movie, "gone.vwm");
    {
      Harness h;
      h.Open(gone->path(), "gone.vwm");
      h.movieChoice = 1;
      h.Open(zip, "disc.zip");
      QCOMPARE(h.window.document().BitmapCount, 3);
    }
    gone.reset();
    Harness h;
    emit h.window.recentMenu().aboutToShow();
    const QList<QAction*> items = h.window.recentMenu().actions();
    QCOMPARE(items.size(), 3);  // the zip's movie, a separator, Clear Menu
    QCOMPARE(items[0]->text(), QString::fromStdString(zip.path()) + " \u203a b/TWO.MMM");
    items[0]->trigger();
    QCOMPARE(h.chooserAsked, 0);
    QCOMPARE(h.window.document().BitmapCount, 3);
    emit h.window.recentMenu().aboutToShow();
    h.window.action(shell::kCmClearRecent)->trigger();
    emit h.window.recentMenu().aboutToShow();
    QVERIFY(h.window.recentMenu().actions().isEmpty());
    QVERIFY(!h.window.recentMenu().isEnabled());
  }

  // --position counts from 1 and says when the movie has no such bitmap.
  void theStartPositionCountsFromOne() {
    Harness h;
    QCOMPARE(shell::ShowStartPosition(h.window, "1"), QString("--position 1: no movie is open"));
    const TempFile movie(MovieBytes(MovieKind::ResourceFork, 3), "MOVIE.VWM");
    struct Row {
      const char* value;
      int shown;  // -1: none
      const char* problem;
    };
    const Row rows[] = {
        {"1", 0, ""},
        {"3", 2, ""},
        {"4", -1, "--position 4 is out of range: the movie's bitmaps are 1 to 3"},
        {"0", -1, "--position 0 is out of range: the movie's bitmaps are 1 to 3"},
        {"x", -1, "--position x is out of range: the movie's bitmaps are 1 to 3"},
    };
    for (const Row& row : rows) {
      Harness fresh;
      fresh.Open(movie, "MOVIE.VWM");
      QCOMPARE(shell::ShowStartPosition(fresh.window, row.value), QString(row.problem));
      QCOMPARE(fresh.shown(), row.shown);
    }
  }

  // F1 opens the list, which is read from the menus.
  void shortcutsAreListedFromTheMenus() {
    Harness h;
    QCOMPARE(h.window.action(shell::kCmShortcuts)->shortcut(), QKeySequence(Qt::Key_F1));
    const QList<shell::ShortcutLine> lines = shell::ShortcutLines(*h.window.menuBar());
    const auto has = [&](const QString& keys, const QString& does) {
      return lines.contains(shell::ShortcutLine{keys, does});
    };
    QVERIFY(has("F1", "Help \u25b8 Keyboard Shortcuts"));
    QVERIFY(has("Ctrl+G", "View \u25b8 Go To"));
    QVERIFY(has("Ctrl+O", "File \u25b8 Open"));
    QVERIFY(has("Home", "View \u25b8 First Picture"));
    shell::ShortcutsDialog dialog(*h.window.menuBar(), nullptr);
    QCOMPARE(dialog.table().rowCount(), lines.size());
  }
};

QTEST_MAIN(FindingTest)
#include "finding_test.moc"
