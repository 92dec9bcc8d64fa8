/*
 * Ties the document, the picture view and the docks around it into one main window, where menus,
 * keys, mouse and drops end in a few shared paths. Operations that change the picture run inside
 * Step, which makes the view forget its picture, records the position shown and refreshes menus,
 * facts and cast sheet. Opening a movie goes through Open, which wraps Step and then resets what
 * belonged to the movie before. The file, export, palette, interval and Go To dialogs are called
 * through function members set in the constructor, and the choices made last are kept in
 * QSettings.
 */
#include "shell/viewer_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "bmp/save_bitmap.h"
#include "container/find_movies.h"
#include "export/output_names.h"
#include "export/palette_files.h"
#include "export/picture_writer.h"
#include "shell/about_dialog.h"
#include "shell/app_icon.h"
#include "shell/cast_sheet_filter.h"
#include "shell/cast_sheet_model.h"
#include "shell/cast_sheet_view.h"
#include "shell/go_to_dialog.h"
#include "shell/open_dialog.h"
#include "shell/palette_choices.h"
#include "shell/palette_window.h"
#include "shell/picture_drag.h"
#include "shell/pixel_probe.h"
#include "shell/recent_movies.h"
#include "shell/shortcuts_dialog.h"
#include "shell/slideshow.h"
#include "shell/sound_panel.h"
#include "shell/thumbnail_loader.h"
#include "shell/window_status.h"
#include "viewer/menu_commands.h"
#include "viewer/movie_kind.h"
#include "viewer/palette_movie.h"
#include "viewer/show_position.h"
#include "viewer/stepping.h"

namespace vexil::shell {

namespace {

// Whether the palette chosen for the movie that was open still applies to
// the one now open: a palette of another movie where this kind of movie can
// take it, one of the old movie's own never, a built-in table where this
// kind of movie has it.
bool PaletteCarriesOver(const ViewerDocument& doc) {
  switch (doc.Palette.kind) {
    case PaletteOverride::Kind::MovieChoice:
      return true;
    case PaletteOverride::Kind::OtherMovie: {
      // Unless this kind of movie cannot take that movie's palettes.
      PaletteOverride palette = doc.Palette;
      // The test works on a copy and the reason is dropped, so doc.Palette stays as it is. With no
      // movie open the palette is kept, and it is tested again when one opens.
      std::string why;
      return !doc.MovieLoaded() || ResolvePaletteMovie(palette, doc.Format, why);
    }
    case PaletteOverride::Kind::MovieClut:
      return false;
    case PaletteOverride::Kind::BuiltIn:
      break;
  }
  // The whole override is compared, so a built-in table survives only when the palette menu of the
  // movie now open offers the very same entry.
  const std::vector<PaletteChoice> choices = PaletteChoices(doc);
  return std::ranges::any_of(choices,
                             [&](const PaletteChoice& c) { return c.palette == doc.Palette; });
}

// Keys of stored settings: renaming one cuts the window off from the values people already have
// under the old name.
const QString kLastOpenFolder = QStringLiteral("paths/lastOpenFolder");
const QString kLastSaveFolder = QStringLiteral("paths/lastSaveFolder");
const QString kLastExportFolder = QStringLiteral("paths/lastExportFolder");
const QString kLastExportBase = QStringLiteral("paths/lastExportBase");
const QString kSlideshowInterval = QStringLiteral("slideshow/intervalMs");
const QString kLastSaveFormat = QStringLiteral("save/format");

// Paths cross between Qt and the document code in QFile's file name encoding, out through here and
// back through FromLocal. Using one without the other can garble names that are not plain ASCII.
std::string LocalName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString FromLocal(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

std::optional<OpenChoice> RunMovieOpenDialog(QWidget* parent) {
  return RunOpenDialog(parent, QString(),
                       QSettings().value(kLastOpenFolder, QDir::currentPath()).toString());
}

// Offers the suggested name in the format saved last, and returns the path with the filter in
// force. The filter is only a hint: CMFileSaveAs lets a typed extension decide first. Cancelling
// gives nullopt.
std::optional<SaveChoice> RunSaveDialog(QWidget* parent, const QString& suggested) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const QString bmp = QString::fromLatin1(kBmpSaveFilter);
  const QString png = QString::fromLatin1(kPngSaveFilter);
  dialog.setNameFilters({bmp, png});
  // Any stored value other than png, a missing one included, counts as BMP.
  const bool lastPng = QSettings().value(kLastSaveFormat).toString() == QStringLiteral("png");
  // Added before the overwrite question, so it asks about the real name.
  dialog.setDefaultSuffix(lastPng ? QStringLiteral("png") : QStringLiteral("bmp"));
  if (!suggested.isEmpty()) {
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    // completeBaseName cuts the last extension alone, so a suggested 12.sky.bmp is offered as
    // 12.sky.png when PNG was used last.
    dialog.selectFile(QFileInfo(suggested).completeBaseName() +
                      (lastPng ? QStringLiteral(".png") : QStringLiteral(".bmp")));
  }
  dialog.selectNameFilter(lastPng ? png : bmp);
  // Choosing the other filter changes the extension of the name offered.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    // The default suffix has to follow the filter as well as the name offered; otherwise a name
    // typed without an extension would get the one of the format left behind.
    const QString suffix = filter == png ? QStringLiteral("png") : QStringLiteral("bmp");
    dialog.setDefaultSuffix(suffix);
    if (!suggested.isEmpty())
      dialog.selectFile(QFileInfo(suggested).completeBaseName() + QLatin1Char('.') + suffix);
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const PictureFormat filter =
      dialog.selectedNameFilter() == png ? PictureFormat::Png : PictureFormat::Bmp;
  return SaveChoice(LocalName(dialog.selectedFiles().constFirst()), filter);
}

// Asks in seconds and answers in milliseconds: 3000 is offered as 3.0, and an entry of 2.5 comes
// back as 2500. Adding 0.5 before the cast rounds to the nearest, since a product just below a
// whole number would otherwise lose a millisecond.
std::optional<int> RunIntervalDialog(QWidget* parent, int lastMs) {
  bool ok = false;
  const double seconds =
      QInputDialog::getDouble(parent, QStringLiteral("Slideshow"),
                              QStringLiteral("Seconds between pictures (any key stops the show):"),
                              lastMs / 1000.0, 0.1, 3600, 1, &ok);
  if (!ok) return std::nullopt;
  return static_cast<int>(seconds * 1000 + 0.5);
}

// Asks for the movie file and then for the palette's ID; cancelling either gives nullopt. The
// range of the ID takes in 16-bit numbers read as signed and as unsigned. Whether the palette can
// be used is not settled here but in TakeOtherPalette.
std::optional<PaletteOverride> RunOtherPaletteDialog(QWidget* parent) {
  const std::optional<OpenChoice> file =
      RunOpenDialog(parent, QStringLiteral("Palette From Another Movie"),
                    QSettings().value(kLastOpenFolder, QDir::currentPath()).toString());
  if (!file) return std::nullopt;
  bool ok = false;
  const int id = QInputDialog::getInt(parent, QStringLiteral("Palette From Another Movie"),
                                      QStringLiteral("ID of the palette (CLUT) in that movie:"), 0,
                                      -32768, 65535, 1, &ok);
  if (!ok) return std::nullopt;
  PaletteOverride palette;
  palette.kind = PaletteOverride::Kind::OtherMovie;
  palette.clutId = id;
  palette.otherMovie = MovieSource(file->path);
  return palette;
}

// Local files of a drop, in the order given.
std::vector<std::string> DroppedFiles(const QMimeData* data) {
  // Stays empty for no data, no URLs or remote URLs alone, and the drag handlers take an empty
  // list as nothing to accept.
  std::vector<std::string> names;
  if (!data || !data->hasUrls()) return names;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) names.push_back(LocalName(url.toLocalFile()));
  return names;
}

// Why a file will not open, where the shell can tell before a reader runs.
QString ReasonBeforeOpening(const std::string& path) {
  // The tests go from cheap to costly: FindMovies, which has to look into the file, runs only on
  // one that exists, can be read and is not empty. An empty answer means nothing was found against
  // the file, and Open then falls back on the document's own reason.
  const QFileInfo info(FromLocal(path));
  if (!info.exists()) return QStringLiteral("the file does not exist");
  if (info.isDir()) return QStringLiteral("it is a folder, not a file");
  if (!info.isReadable()) return QStringLiteral("the file cannot be read");
  if (info.size() == 0) return QStringLiteral("the file is empty");
  const FoundMovies found = FindMovies(path);
  if (found.movies.empty()) {
    // A container says what stopped it ("StuffIt archive: install unar to open it").
    if (!found.problems.empty()) return QString::fromStdString(found.problems.front());
    if (found.container) return QStringLiteral("the file holds no Director movie");
    return QStringLiteral("the file is not a Director movie in a form Vexil reads");
  }
  return {};
}

}  // namespace

ViewerWindow::ViewerWindow(QWidget* parent)
    : QMainWindow(parent),
      view_(std::make_unique<PictureView>(doc_, this)),
      openChooser_(RunMovieOpenDialog),
      saveChooser_([this](QWidget* owner) { return RunSaveDialog(owner, suggestedSavePath()); }),
      exportChooser_(RunExportAllDialog),
      exportEngine_(ExportWithLibrary),
      otherPaletteChooser_(RunOtherPaletteDialog),
      replaceAsker_(AskReplace),
      folderOffer_(OfferOpenFolder),
      folderOpener_(
          [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }),
      intervalChooser_(RunIntervalDialog),
      goToChooser_([](QWidget* parent, const std::vector<BitmapFacts>& facts, int bitmaps) {
        GoToDialog dialog(facts, bitmaps, parent);
        dialog.exec();
        return dialog.chosen();
      }) {
  setWindowTitle(QStringLiteral("VexilView"));
  setWindowIcon(AppIcon());
  setCentralWidget(view_.get());
  // The panels come before the menus, because the View menu takes in the toggle actions of the
  // docks made here.
  BuildPanels();
  BuildMenus();
  connect(view_.get(), &PictureView::leftButtonPressed, this,
          [this] { Step([this] { WMLButtonDown(doc_, *view_); }); });
  connect(view_.get(), &PictureView::resized, this, [this] { WMSize(doc_, *view_); });
  connect(view_.get(), &PictureView::dragOutRequested, this,
          [this] { DragOut(ShownPosition(doc_)); });
  connect(view_.get(), &PictureView::pointerOverPixel, this, &ViewerWindow::ShowPixel);
  // The show is handed the same step that a left click makes, so it follows the direction set in
  // the View menu.
  slideshow_ = new Slideshow([this] { Step([this] { WMLButtonDown(doc_, *view_); }); }, this);
  // The colour table hangs on the signal that Step raises last, so it reads the document after the
  // new picture is in place.
  connect(this, &ViewerWindow::stepped, this, &ViewerWindow::RefreshColourTable);
  setAcceptDrops(true);
  resize(640, 480);
}

// Members are destroyed before the QWidget base deletes its children. The owning pointer therefore
// deletes the view first, and a destroyed child takes itself off its parent's list, so it is not
// deleted a second time.
ViewerWindow::~ViewerWindow() = default;

// Gives nullptr for a command not registered through AddCommand or a menu fill. ApplyMenuStates,
// setSheetOnly and ToggleFullScreen dereference the result at once, so the commands they name must
// be added while the menus are built.
QAction* ViewerWindow::action(int command) const {
  const auto found = actions_.find(command);
  return found == actions_.end() ? nullptr : found->second;
}

void ViewerWindow::setMessagePresenter(MessagePresenter presenter) {
  view_->setMessagePresenter(std::move(presenter));
}

// The menu owns the action and actions_ keeps a bare pointer to it. Adding a command number a
// second time replaces the entry, and the first action can then no longer be found by number.
QAction* ViewerWindow::AddCommand(QMenu* menu, const QString& text, int command) {
  QAction* item = menu->addAction(text);
  actions_[command] = item;
  return item;
}

void ViewerWindow::BuildPanels() {
  castModel_ = new CastSheetModel(doc_, this);
  // The bare pointer passes ownership to whoever asked for the data. A null result, which DragOut
  // also tests for, comes through as null.
  castModel_->setDragMaker([this](int position) -> QMimeData* {
    return PictureDragData(MovieOf(doc_), position, dragFolder_.path()).release();
  });
  BuildCastSheet();

  factsLabel_ = new QLabel;
  factsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  factsLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  factsLabel_->setMargin(6);
  factsLabel_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  factsDock_ = new QDockWidget(QStringLiteral("Picture Facts"), this);
  factsDock_->setObjectName(QStringLiteral("pictureFacts"));
  factsDock_->setWidget(factsLabel_);
  addDockWidget(Qt::RightDockWidgetArea, factsDock_);
  factsDock_->hide();

  // The sound members, listed apart from the pictures; shown by itself when
  // a movie holds sounds.
  soundPanel_ = new SoundPanel;
  soundsDock_ = new QDockWidget(QStringLiteral("Sounds"), this);
  soundsDock_->setObjectName(QStringLiteral("sounds"));
  soundsDock_->setWidget(soundPanel_);
  addDockWidget(Qt::BottomDockWidgetArea, soundsDock_);
  soundsDock_->hide();

  statusLabel_ = new QLabel;
  statusBar()->addWidget(statusLabel_, 1);
  pixelLabel_ = new QLabel;
  statusBar()->addPermanentWidget(pixelLabel_);
  // Writes to the facts and status labels, so both must exist by this line.
  RefreshFacts();
}

void ViewerWindow::BuildCastSheet() {
  castList_ = new CastSheetView;
  castList_->setModel(castModel_);
  castList_->setViewMode(QListView::IconMode);
  castList_->setMovement(QListView::Static);
  castList_->setResizeMode(QListView::Adjust);
  castList_->setUniformItemSizes(true);
  // Items are laid out 200 at a time with events handled in between, so a movie with thousands of
  // bitmaps does not freeze the window while the sheet is arranged.
  castList_->setLayoutMode(QListView::Batched);
  castList_->setBatchSize(200);
  castList_->setIconSize(QSize(CastSheetModel::kThumbnailEdge, CastSheetModel::kThumbnailEdge));
  // Room under a full-height thumbnail for its two lines of text, so no
  // label is cut short.
  const QSize cell(CastSheetModel::kThumbnailEdge + 56,
                   CastSheetModel::kThumbnailEdge + 2 * fontMetrics().lineSpacing() + 12);
  // View and model get the same cell size, so the grid and the items drawn in it agree. The height
  // follows the window's font: at a line spacing of 16 it is the thumbnail edge plus 44.
  castList_->setGridSize(cell);
  castModel_->setCellSize(cell);
  castList_->setWordWrap(true);
  // Several thumbnails may be selected (Shift, Ctrl) for Export Selected.
  castList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  castList_->setDragEnabled(true);
  castList_->setDragDropMode(QAbstractItemView::DragOnly);
  connect(castList_, &QListView::clicked, this, [this](const QModelIndex& index) {
    // A click that adds to a selection only selects.
    if (QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) return;
    ShowBitmap(index.row());
  });
  // Activating or choosing an item leaves the sheet-only view through ShowSheetRow. A plain click
  // or a cursor move calls ShowBitmap directly, so the sheet stays as it is.
  connect(castList_, &QListView::activated, this, &ViewerWindow::ShowSheetRow);
  connect(castList_, &CastSheetView::chosen, this, &ViewerWindow::ShowSheetRow);
  connect(castList_, &CastSheetView::movedTo, this,
          [this](const QModelIndex& index) { ShowBitmap(index.row()); });

  filterBox_ = new QLineEdit;
  filterBox_->setObjectName(QStringLiteral("castFilter"));
  filterBox_->setPlaceholderText(QStringLiteral("Filter: name, 8-bit, 64x48"));
  filterBox_->setClearButtonEnabled(true);
  // The facts go to the model first, so the filter has names, depths and sizes to match against.
  // Blank text needs none of them and does not cause them to be gathered.
  connect(filterBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!text.trimmed().isEmpty()) GiveSheetFacts();
    ApplySheetFilter(*castList_, *castModel_, text);
  });
  // Down or Enter in the box goes on to the thumbnails it leaves.
  connect(filterBox_, &QLineEdit::returnPressed, castList_, [this] { castList_->setFocus(); });

  auto* sheet = new QWidget;
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(filterBox_);
  layout->addWidget(castList_);

  castDock_ = new QDockWidget(QStringLiteral("Cast"), this);
  castDock_->setObjectName(QStringLiteral("castSheet"));
  castDock_->setWidget(sheet);
  // Two columns of thumbnails and the scroll bar.
  castList_->setMinimumWidth(2 * (CastSheetModel::kThumbnailEdge + 56) + 24);
  addDockWidget(Qt::LeftDockWidgetArea, castDock_);
  castDock_->hide();
  // triggered comes from use of the menu item, not from show() and hide() calls in the code, so
  // the flag records a person's wish. Open reads it before bringing the sheet up by itself.
  connect(castDock_->toggleViewAction(), &QAction::triggered, this,
          [this](bool shown) { castHiddenByPerson_ = !shown; });
}

QListView& ViewerWindow::castList() {
  return *castList_;
}

// Gathers the facts of the movie at most once: facts present for row 0 mean the sheet has them,
// and Open empties them for the next movie. The row count is tested first, so row 0 is not asked
// of an empty sheet.
void ViewerWindow::GiveSheetFacts() {
  if (castModel_->rowCount() > 0 && !castModel_->factsAt(0)) castModel_->setFacts(facts_.All(doc_));
}

void ViewerWindow::ShowSheetRow(const QModelIndex& index) {
  if (!index.isValid()) return;
  // Choosing a thumbnail in the sheet alone shows its picture, as thumbnail
  // browsers do.
  if (sheetOnly_) setSheetOnly(false);
  ShowBitmap(index.row());
}

// Returns the rows in ascending order without repeats, whatever order they were clicked in: 7, 2,
// 5 gives 2, 5, 7. Rows at or past BitmapCount are left out because Step calls this through
// ApplyMenuStates during an open, before the sheet is reloaded, when the selection may still be
// that of the movie before.
std::vector<int> ViewerWindow::selectedPositions() const {
  std::vector<int> positions;
  for (const QModelIndex& index : castList_->selectionModel()->selectedIndexes())
    if (index.row() < doc_.BitmapCount) positions.push_back(index.row());
  std::ranges::sort(positions);
  const auto [first, last] = std::ranges::unique(positions);
  positions.erase(first, last);
  return positions;
}

// The early return matters for more than speed: a second call with true would find the facts dock
// already hidden, store that in factsWereShown_, and the dock would not come back on leaving.
void ViewerWindow::setSheetOnly(bool only) {
  if (only == sheetOnly_) return;
  sheetOnly_ = only;
  // Keeps the menu item right when the code leaves the mode, as ShowSheetRow and CMGoTo do.
  // setChecked raises toggled and not triggered, so this does not call back into the method.
  action(kCmSheetOnly)->setChecked(only);
  if (only) {
    factsWereShown_ = factsDock_->isVisible();
    factsDock_->hide();
    castDock_->show();
    // With the picture hidden the dock takes the whole window.
    view_->hide();
    castList_->setFocus();
  } else {
    view_->show();
    if (factsWereShown_) factsDock_->show();
    view_->setFocus();
  }
}

// The text covers statusLabel_ for 10 seconds, after which the label shows again by itself. The
// pixel readout is a permanent widget and stays in view.
void ViewerWindow::Notify(const QString& text) {
  statusBar()->showMessage(text, 10000);
}

void ViewerWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  AddCommand(file, QStringLiteral("&New"), kCmFileNew);
  QAction* open = AddCommand(file, QStringLiteral("&Open..."), kCmFileOpen);
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, &ViewerWindow::CMFileOpen);
  recentMenu_ = file->addMenu(QStringLiteral("Open &Recent"));
  connect(recentMenu_, &QMenu::aboutToShow, this, &ViewerWindow::FillRecentMenu);
  // Filled now as well as on opening, because filling also enables or disables the submenu, and a
  // disabled one could not be opened to be filled.
  FillRecentMenu();
  connect(AddCommand(file, QStringLiteral("&Save"), kCmFileSave), &QAction::triggered, this,
          &ViewerWindow::CMFileSave);
  QAction* saveAs = AddCommand(file, QStringLiteral("Save &As..."), kCmFileSaveAs);
  saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  connect(saveAs, &QAction::triggered, this, &ViewerWindow::CMFileSaveAs);
  connect(AddCommand(file, QStringLiteral("&Export All..."), kCmExportAll), &QAction::triggered,
          this, &ViewerWindow::CMExportAll);
  connect(AddCommand(file, QStringLiteral("Export Se&lected..."), kCmExportSelected),
          &QAction::triggered, this, &ViewerWindow::CMExportSelected);
  file->addSeparator();
  QAction* exit = AddCommand(file, QStringLiteral("E&xit"), kCmExit);
  exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(exit, &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  QAction* copy = AddCommand(edit, QStringLiteral("&Copy"), kCmCopy);
  copy->setShortcut(QKeySequence::Copy);
  connect(copy, &QAction::triggered, this, &ViewerWindow::CMCopy);

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  QAction* forward = AddCommand(view, QStringLiteral("&Forward"), kCmForward);
  QAction* backward = AddCommand(view, QStringLiteral("&Backward"), kCmBackward);
  forward->setCheckable(true);
  backward->setCheckable(true);
  // These set the direction alone and build no picture, so they go without Step; the check marks
  // are put right by ApplyMenuStates when the menu next opens.
  connect(forward, &QAction::triggered, this, [this] { CMForward(doc_); });
  connect(backward, &QAction::triggered, this, [this] { CMBackward(doc_); });
  view->addSeparator();
  // Registers a View command with several keys. The window context lets them work whether the
  // focus is in the picture, the sheet or another dock of this window.
  const auto keyed = [&](const QString& text, int command, QList<QKeySequence> keys) {
    QAction* item = AddCommand(view, text, command);
    item->setShortcuts(keys);
    item->setShortcutContext(Qt::WindowShortcut);
    return item;
  };
  connect(
      keyed(QStringLiteral("&Next Picture"), kCmNextPicture,
            {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter,
             QKeySequence(Qt::KeypadModifier | Qt::Key_Enter), Qt::Key_Right, Qt::Key_PageDown}),
      &QAction::triggered, this, [this] { Step([this] { WMLButtonDown(doc_, *view_); }); });
  connect(keyed(QStringLiteral("&Previous Picture"), kCmPreviousPicture,
                {Qt::Key_Left, Qt::Key_PageUp, Qt::Key_Backspace}),
          &QAction::triggered, this, &ViewerWindow::StepOtherWay);
  connect(keyed(QStringLiteral("F&irst Picture"), kCmFirstPicture, {Qt::Key_Home}),
          &QAction::triggered, this, [this] { ShowBitmap(0); });
  connect(keyed(QStringLiteral("&Last Picture"), kCmLastPicture, {Qt::Key_End}),
          &QAction::triggered, this, [this] { ShowBitmap(doc_.BitmapCount - 1); });
  QAction* goTo = AddCommand(view, QStringLiteral("&Go To..."), kCmGoTo);
  goTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  connect(goTo, &QAction::triggered, this, &ViewerWindow::CMGoTo);
  view->addSeparator();
  // Plain + and - as well, as image viewers have them.
  connect(keyed(QStringLiteral("Zoom &In"), kCmZoomIn,
                {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                 QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)}),
          &QAction::triggered, this, [this] { ZoomStep(true); });
  connect(keyed(QStringLiteral("Zoom &Out"), kCmZoomOut,
                {QKeySequence(Qt::CTRL | Qt::Key_Minus), QKeySequence(Qt::Key_Minus)}),
          &QAction::triggered, this, [this] { ZoomStep(false); });
  connect(
      keyed(QStringLiteral("&Actual Size"), kCmActualSize, {QKeySequence(Qt::CTRL | Qt::Key_0)}),
      &QAction::triggered, this, [this] {
        view_->setZoom(1);
        // The status line carries the zoom percentage, so a change of zoom has to refresh it
        // although no step was made.
        RefreshFacts();
      });
  connect(
      keyed(QStringLiteral("Fit to &Window"), kCmFitToWindow, {QKeySequence(Qt::CTRL | Qt::Key_9)}),
      &QAction::triggered, this, [this] {
        view_->fitToWindow();
        RefreshFacts();
      });
  QMenu* background = view->addMenu(QStringLiteral("Back&ground"));
  // The group is exclusive, so choosing one background unchecks the others. White is only marked
  // here and not set on the view, so it has to be the background the view starts with.
  auto* backgrounds = new QActionGroup(this);
  for (const auto& [text, command, kind] :
       {std::tuple{QStringLiteral("&White"), kCmBackgroundWhite, PictureView::Background::White},
        std::tuple{QStringLiteral("&Grey"), kCmBackgroundGrey, PictureView::Background::Grey},
        std::tuple{QStringLiteral("&Checkerboard"), kCmBackgroundCheckerboard,
                   PictureView::Background::Checkerboard}}) {
    QAction* item = AddCommand(background, text, command);
    item->setCheckable(true);
    item->setChecked(kind == PictureView::Background::White);
    backgrounds->addAction(item);
    connect(item, &QAction::triggered, this, [this, kind] { view_->setBackground(kind); });
  }
  paletteMenu_ = view->addMenu(QStringLiteral("&Palette"));
  connect(paletteMenu_, &QMenu::aboutToShow, this, &ViewerWindow::FillPaletteMenu);
  // Filled at once too, so that the palette items, and kCmOtherMoviePalette in actions_ with them,
  // exist before the menu is first opened.
  FillPaletteMenu();
  BuildLookCloserItems(view);
  view->addSeparator();
  // The docks' own toggle actions are used, so their check marks also follow a dock that was
  // closed by its button or shown by Open.
  QAction* castToggle = castDock_->toggleViewAction();
  castToggle->setText(QStringLiteral("&Cast Sheet"));
  view->addAction(castToggle);
  QAction* sheetOnly = AddCommand(view, QStringLiteral("Cast Sheet &Only"), kCmSheetOnly);
  sheetOnly->setCheckable(true);
  sheetOnly->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  connect(sheetOnly, &QAction::triggered, this, &ViewerWindow::setSheetOnly);
  QAction* factsToggle = factsDock_->toggleViewAction();
  factsToggle->setText(QStringLiteral("Picture &Facts"));
  view->addAction(factsToggle);
  QAction* soundsToggle = soundsDock_->toggleViewAction();
  soundsToggle->setText(QStringLiteral("&Sounds"));
  view->addAction(soundsToggle);

  // Added last, so it stays at the end of the bar.
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  QAction* shortcuts = AddCommand(help, QStringLiteral("&Keyboard Shortcuts"), kCmShortcuts);
  shortcuts->setShortcut(QKeySequence(Qt::Key_F1));
  connect(shortcuts, &QAction::triggered, this, &ViewerWindow::CMShortcuts);
  QAction* about = AddCommand(help, QStringLiteral("&About..."), kCmAbout);
  connect(about, &QAction::triggered, this, &ViewerWindow::CMAbout);

  // The states are refreshed as a menu opens. Step refreshes them too, because shortcuts go by the
  // enabled state while the menus stay closed.
  for (QMenu* menu : {file, edit, view, help})
    connect(menu, &QMenu::aboutToShow, this, &ViewerWindow::ApplyMenuStates);
}

// New, Save, Save As and the direction marks come from WMInitMenuPopup; the others follow the
// window's own state. Copy goes by what the view shows and not by the document, since CMCopy takes
// its image from the view.
void ViewerWindow::ApplyMenuStates() {
  const MenuStates states = WMInitMenuPopup(doc_);
  action(kCmFileNew)->setEnabled(states.fileNew == MenuEnable::Enabled);
  action(kCmFileSave)->setEnabled(states.fileSave == MenuEnable::Enabled);
  action(kCmFileSaveAs)->setEnabled(states.fileSaveAs == MenuEnable::Enabled);
  action(kCmForward)->setChecked(states.forward == MenuCheck::Checked);
  action(kCmBackward)->setChecked(states.backward == MenuCheck::Checked);
  action(kCmCopy)->setEnabled(view_->content() == PictureView::Content::Picture);
  action(kCmExportAll)->setEnabled(doc_.MovieLoaded());
  action(kCmExportSelected)->setEnabled(doc_.MovieLoaded() && !selectedPositions().empty());
  action(kCmGoTo)->setEnabled(doc_.MovieLoaded() && doc_.BitmapCount > 0);
  action(kCmSlideshow)->setEnabled(doc_.MovieLoaded() && doc_.BitmapCount > 0);
  action(kCmFullScreen)->setChecked(isFullScreen());
}

// Runs an operation that may change the picture and then reads back what came of it. The operation
// must finish its work before it returns, because the position, menus, facts and sheet are taken
// from doc_ straight afterwards.
void ViewerWindow::Step(const std::function<void()>& operation) {
  // A movie without bitmaps says so beside the message it has always given.
  if (doc_.MovieLoaded() && doc_.BitmapCount <= 0)
    view_->setContext(FromLocal(doc_.FileTitle),
                      [] { return QStringLiteral("the movie has no bitmaps"); });
  // Forgotten before as well, in case a message box inside the operation
  // lets a paint see half-built blocks.
  view_->ForgetPicture();
  operation();
  view_->ForgetPicture();
  // Ends the context set above or by Open, so a later message box is not explained with the reason
  // of this file.
  view_->setContext({}, nullptr);
  steppedSinceOpen_ = true;
  const int shown = ShownPosition(doc_);
  // Emptied first and set again only when a movie is loaded, a picture is present and the position
  // is in range. A failed step thus leaves no position, and RefreshFacts shows a reason instead of
  // facts.
  shownPosition_.reset();
  if (doc_.MovieLoaded() && doc_.PicturePresent() && shown >= 0 && shown < doc_.BitmapCount)
    shownPosition_ = shown;
  ApplyMenuStates();
  RefreshFacts();
  FollowInSheet();
  emit stepped();
}

void ViewerWindow::FollowInSheet() {
  // During an open this runs before the sheet is reloaded, so the position may lie past the rows
  // the sheet has; it is then left alone.
  if (!shownPosition_ || *shownPosition_ >= castModel_->rowCount()) return;
  const QModelIndex index = castModel_->index(*shownPosition_);
  // The sheet follows the picture on screen; a selection of several is kept.
  const bool several = castList_->selectionModel()->selectedIndexes().size() > 1;
  castList_->selectionModel()->setCurrentIndex(
      index, several ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
  castList_->scrollTo(index);
}

// The common way in for the open dialog, the recent list, drops and OpenPath. `operation` does the
// loading; `path` and `name` serve the messages, the failure text and the recent list, so they
// must mean the file that `operation` opens. An empty `name` is replaced by the title taken from
// the path.
void ViewerWindow::Open(const std::string& path, const std::string& name,
                        const std::function<void()>& operation) {
  const QString shownName = FromLocal(name.empty() ? std::string(TitleOf(path)) : name);
  // Worked out once, at the first message or status line that needs it.
  auto reason = std::make_shared<std::optional<QString>>();
  const auto why = [path, reason] {
    if (!*reason) *reason = ReasonBeforeOpening(path);
    return **reason;
  };
  view_->setContext(shownName, why);
  const std::optional<int> shownBefore = shownPosition_;
  const bool steppedBefore = steppedSinceOpen_;
  // The result is dropped on purpose: it takes away a refusal left from before, so the test after
  // Step speaks of this open alone.
  view_->takeChoiceDeclined();
  Step(operation);
  // The movie on screen stays, with its palette, when the person declined to
  // pick one of the file's movies.
  if (view_->takeChoiceDeclined()) {
    // Step has already worked out a new position and marked the movie as stepped, so both are put
    // back to what they were before the question.
    shownPosition_ = shownBefore;
    steppedSinceOpen_ = steppedBefore;
    RefreshFacts();
    return;
  }
  // Has to come before ShowBitmap and RefreshFacts below, which look facts up by position; the
  // same numbers now mean bitmaps of another movie.
  facts_.Forget();
  // The picture on screen, if any, is of the movie open before until the
  // next step builds one.
  shownPosition_.reset();
  steppedSinceOpen_ = false;
  if (doc_.MovieLoaded()) {
    openFailedFile_.clear();
    openFailure_.clear();
    loadedMovie_ = FromLocal(doc_.FileTitle);
  } else {
    // Only the first failure after a movie moves its name over. A second failed open finds
    // loadedMovie_ empty and leaves previousMovie_ alone, so the last movie that did open is still
    // the one named.
    if (!loadedMovie_.isEmpty()) previousMovie_ = std::exchange(loadedMovie_, QString());
    openFailedFile_ = shownName;
    openFailure_ = why();
    // The file passed the tests made ahead of opening, so what stopped it is known only to the
    // document.
    if (openFailure_.isEmpty()) openFailure_ = FromLocal(doc_.Reason);
  }
  // A palette of the movie that was open means nothing in another one, nor
  // does a built-in table that this kind of movie has not: the first picture
  // is built again with the movie's own choice.
  if (!PaletteCarriesOver(doc_)) {
    doc_.Palette = PaletteOverride{};
    const int shown = ShownPosition(doc_);
    if (doc_.MovieLoaded() && shown >= 0 && shown < doc_.BitmapCount) ShowBitmap(shown);
  }
  // Emptied before the new facts are asked for: GiveSheetFacts takes facts at row 0 as a sign that
  // its work is done, and old ones would stay on the new movie's labels.
  castModel_->setFacts({});
  castModel_->reload();
  // Clearing a box with text in it runs its textChanged handler, so the filter is lifted from the
  // sheet just reloaded. With blank text that handler gathers no facts.
  filterBox_->clear();
  soundPanel_->SetMovie(doc_);
  // The dock comes up for a movie with sounds; one without sounds does not hide it.
  if (soundPanel_->soundCount() > 0) soundsDock_->show();
  if (doc_.MovieLoaded()) {
    RememberOpened(FromLocal(path));
    // The sheet comes up by itself unless it was hidden from the menu. castShownBefore_ keeps the
    // widening to a single time, so opening one movie after another does not make the window grow
    // again and again.
    if (!castHiddenByPerson_ && !castDock_->isVisible()) {
      // The first time, the window grows by the sheet, so the picture keeps
      // the room it always had.
      if (!castShownBefore_ && !isMaximized() && !isFullScreen())
        resize(width() + castList_->minimumWidth(), height());
      castShownBefore_ = true;
      castDock_->show();
    }
    // Names and sizes for the labels, once the window has shown the open.
    QMetaObject::invokeMethod(this, &ViewerWindow::GiveSheetFacts, Qt::QueuedConnection);
  }
  // A failed open leaves the sheet where the person had it, empty.
  RefreshFacts();
}

void ViewerWindow::StepOtherWay() {
  // The other direction's command, one step, and the direction back, so the
  // View menu shows the direction in force throughout.
  const bool forward = doc_.Forward != 0;
  // All three calls run in one Step, so the menus and facts are refreshed once, with the direction
  // already restored. `forward` is read beforehand because doc_.Forward changes on the way.
  Step([this, forward] {
    forward ? CMBackward(doc_) : CMForward(doc_);
    WMLButtonDown(doc_, *view_);
    forward ? CMForward(doc_) : CMBackward(doc_);
  });
}

// Takes a position counted from 0, like the rows of the sheet; the texts for people add 1.
void ViewerWindow::ShowBitmap(int position) {
  Step([this, position] { ShowPosition(doc_, *view_, position); });
}

BitmapFacts ViewerWindow::ShownFacts() {
  return facts_.Of(doc_, ShownPosition(doc_));
}

QString ViewerWindow::factsText() const {
  return factsLabel_->text();
}

QString ViewerWindow::statusText() const {
  return statusLabel_->text();
}

// Fills the facts panel and the status line from the same state, so the two cannot disagree. It
// builds no picture and may be called at any time once the panels exist.
void ViewerWindow::RefreshFacts() {
  WindowState state;
  state.movieLoaded = doc_.MovieLoaded();
  state.bitmaps = doc_.BitmapCount;
  state.failedFile = openFailedFile_;
  state.failure = openFailure_;
  state.previousMovie = previousMovie_;
  state.shown = shownPosition_;
  state.stepped = steppedSinceOpen_;
  // NoPictureText has to give a text whenever state.shown is empty, because the lines after this
  // block dereference shownPosition_.
  if (const std::optional<QString> text = NoPictureText(state)) {
    factsLabel_->setText(*text);
    statusLabel_->setText(*text);
    return;
  }
  const BitmapFacts facts = facts_.Of(doc_, *shownPosition_);
  // Named as Export All will name it, with the template and format chosen
  // there last.
  const RememberedNaming naming = RememberedExportNaming();
  factsLabel_->setText(FactsText(
      facts, FromLocal(TemplatedPictureName(MovieOf(doc_), facts, naming.names, naming.format))));
  // Position 0 of 12 at a zoom of 1.5 reads "Position 1 of 12 bitmaps" and "150 %". The percentage
  // is cut to four significant digits, so a zoom of one third reads 33.33.
  statusLabel_->setText(
      QStringLiteral("Position %1 of %2 bitmaps  ·  ID %3  ·  %4×%5  ·  %6-bit  ·  %7  ·  %8 %")
          .arg(facts.position + 1)
          .arg(doc_.BitmapCount)
          .arg(facts.id)
          .arg(facts.width)
          .arg(facts.height)
          .arg(facts.depth)
          .arg(QString::fromStdString(facts.palette))
          .arg(view_->zoom() * 100, 0, 'g', 4));
}

void ViewerWindow::FillPaletteMenu() {
  paletteMenu_->clear();
  auto* group = new QActionGroup(paletteMenu_);
  for (const PaletteChoice& choice : PaletteChoices(doc_)) {
    QAction* item = paletteMenu_->addAction(choice.label);
    item->setCheckable(true);
    item->setChecked(choice.palette == doc_.Palette);
    group->addAction(item);
    // Copied for the handler, since `choice` refers into a temporary list that is gone once the
    // loop ends.
    const PaletteOverride palette = choice.palette;
    connect(item, &QAction::triggered, this, [this, palette] { ChoosePalette(palette); });
  }
  paletteMenu_->addSeparator();
  QAction* other = paletteMenu_->addAction(QStringLiteral("From &Another Movie..."));
  other->setCheckable(true);
  other->setChecked(doc_.Palette.kind == PaletteOverride::Kind::OtherMovie);
  group->addAction(other);
  // clear() has deleted the action of the last filling, so the entry must be pointed at the new
  // one.
  actions_[kCmOtherMoviePalette] = other;
  connect(other, &QAction::triggered, this, [this] {
    std::optional<PaletteOverride> palette = otherPaletteChooser_(this);
    if (palette && TakeOtherPalette(*palette)) ChoosePalette(*palette);
    // The menu shows the palette in force when it next opens.
  });
}

// Tests the palette against the kind of movie now open before it is put in force, and tells the
// person when it does not fit. With no movie open the format passed is None; PaletteCarriesOver
// then repeats the test when a movie is opened. On false the caller must leave doc_.Palette alone.
bool ViewerWindow::TakeOtherPalette(PaletteOverride& palette) {
  const QString file = QFileInfo(FromLocal(palette.otherMovie.path)).fileName();
  std::string why;
  if (ResolvePaletteMovie(palette, doc_.MovieLoaded() ? doc_.Format : MovieFormat::None, why))
    return true;
  // Said once, naming the palette's file; the view keeps its palette.
  view_->setContext(file, [why] { return QString::fromStdString(why); });
  view_->Show("Cannot use this palette", "Palette From Another Movie", MessageStyle::IconHand);
  // This message is shown outside Step, so nothing else would clear its context.
  view_->setContext({}, nullptr);
  return false;
}

void ViewerWindow::ChoosePalette(const PaletteOverride& palette) {
  doc_.Palette = palette;
  // The thumbnails depend on the palette as well, so the sheet starts over even when no picture is
  // on screen.
  castModel_->reload();
  // The picture on screen is built again with it, as a step to it would.
  const int shown = ShownPosition(doc_);
  if (doc_.PicturePresent() && shown < doc_.BitmapCount) ShowBitmap(shown);
  // The menu shows the choice when it next opens; rebuilding it now would
  // delete the item whose signal is running.
}

void ViewerWindow::FillRecentMenu() {
  recentMenu_->clear();
  const QList<RecentMovie> recent = RecentMovies();
  for (const RecentMovie& movie : recent)
    connect(recentMenu_->addAction(RecentLabel(movie)), &QAction::triggered, this,
            [this, movie] { OpenRecent(movie.path, movie.innerPath); });
  if (!recent.isEmpty()) {
    recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(QStringLiteral("&Clear Menu"));
    actions_[kCmClearRecent] = clear;
    connect(clear, &QAction::triggered, this, [this] {
      ClearRecentMovies();
      // The items stay in place while the submenu is disabled: clearing it here would delete the
      // action whose signal is running. RememberOpened enables it again, and opening it then fills
      // it anew.
      recentMenu_->setEnabled(false);
    });
  }
  recentMenu_->setEnabled(!recent.isEmpty());
}

// Must run after the open, because the path inside a container is read from the document. It is
// stored beside the file's path, so OpenRecent can ask for the same movie again when the container
// holds several.
void ViewerWindow::RememberOpened(const QString& path) {
  RememberRecentMovie({QFileInfo(path).absoluteFilePath(), FromLocal(doc_.InnerPath)});
  QSettings().setValue(kLastOpenFolder, QFileInfo(path).absolutePath());
  // Filled when it opens (an item of it may be running this open).
  recentMenu_->setEnabled(true);
}

void ViewerWindow::OpenRecent(const QString& path, const QString& innerPath) {
  const OpenChoice choice{LocalName(path), LocalName(QFileInfo(path).fileName())};
  const std::string inner = LocalName(innerPath);
  // The member CMFileOpen hides the free function of the same name, hence the qualifier. Capturing
  // by reference is enough, since Open runs the operation before it returns.
  Open(choice.path, choice.fileName, [&] { vexil::CMFileOpen(doc_, *view_, choice, inner); });
}

void ViewerWindow::OpenPath(const QString& path) {
  const OpenChoice choice{LocalName(path), LocalName(QFileInfo(path).fileName())};
  Open(choice.path, choice.fileName, [&] { vexil::CMFileOpen(doc_, *view_, choice); });
}

void ViewerWindow::CMFileOpen() {
  const std::optional<OpenChoice> choice = openChooser_(this);
  if (!choice) return;
  Open(choice->path, choice->fileName, [&] { vexil::CMFileOpen(doc_, *view_, choice); });
}

void ViewerWindow::CMFileSave() {
  view_->Show("Sory, This Function Not Available Now.", kAppCaption, MessageStyle::IconHand);
}

// Joins the folder saved to last, or the home folder, with the name PictureName gives the bitmap
// on screen. RunSaveDialog uses the folder and the base name and sets the extension itself, so the
// one given here does not decide the format.
QString ViewerWindow::suggestedSavePath() const {
  const QString folder = QSettings().value(kLastSaveFolder, QDir::homePath()).toString();
  if (!doc_.MovieLoaded()) return QDir(folder).filePath(QStringLiteral("picture.bmp"));
  const std::string name = PictureName(MovieOf(doc_), ShownPosition(doc_));
  return QDir(folder).filePath(FromLocal(name));
}

void ViewerWindow::CMFileSaveAs() {
  const std::optional<SaveChoice> choice = saveChooser_(this);
  if (!choice || choice->path.empty()) return;
  // The typed extension says which format, else the filter chosen; a name
  // without one gets the format's.
  const PictureFormat format = SaveFormatFor(choice->path, choice->filter);
  const std::string path = WithExtension(choice->path, format);
  bool saved = false;
  // BMP goes through SaveBitmap and PNG through the exporter's writer. For PNG the presence of a
  // picture is tested first, so without one no file is begun and the failure message follows.
  if (format == PictureFormat::Bmp) {
    saved = SaveBitmap(doc_, path);
  } else {
    ExportOptions options;
    options.format = PictureFormat::Png;
    saved = doc_.PicturePresent() && WritePicture(doc_, path, options).written;
  }
  // Folder and format are remembered only after the file was written, so a failed attempt does not
  // change what the next dialog offers.
  if (saved) {
    QSettings settings;
    settings.setValue(kLastSaveFolder, QFileInfo(FromLocal(path)).absolutePath());
    settings.setValue(kLastSaveFormat,
                      format == PictureFormat::Png ? QStringLiteral("png") : QStringLiteral("bmp"));
    view_->Show("Bitmap Data saved", kAppCaption, MessageStyle::Ok);
  } else {
    view_->Show("Cannot save bitmap", kAppCaption, MessageStyle::IconHand);
  }
}

void ViewerWindow::CMCopy() {
  const QImage image = view_->currentImage();
  // With no picture the clipboard keeps what it held.
  if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
}

// Offers a folder named after the movie inside the base folder used last: /pics and
// /games/quest.dir give /pics/quest. A movie inside a container is named after its inner path, so
// several movies of one container do not all get the container's name. An empty stem becomes
// "movie".
QString ViewerWindow::suggestedExportFolder() const {
  const QString base =
      QSettings()
          .value(kLastExportBase,
                 QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
          .toString();
  const MovieRef movie = MovieOf(doc_);
  std::string stem = movie.innerPath.empty()
                         ? std::filesystem::path(movie.filePath).stem().string()
                         : std::filesystem::path(ContainedPath(movie.innerPath)).stem().string();
  if (stem.empty()) stem = "movie";
  return QDir(base).filePath(FromLocal(stem));
}

void ViewerWindow::CMExportAll() {
  ExportPositions({});
}

void ViewerWindow::CMExportSelected() {
  const std::vector<int> positions = selectedPositions();
  if (!positions.empty()) ExportPositions(positions);
}

// An empty list stands for the whole movie. CMExportSelected therefore returns on an empty
// selection; passing it on would export everything.
void ViewerWindow::ExportPositions(const std::vector<int>& positions) {
  if (!doc_.MovieLoaded()) return;
  const std::optional<ExportChoice> choice = exportChooser_(this, suggestedExportFolder());
  if (!choice) return;
  // Stored before the export runs, so the folder is remembered even when the replace question is
  // cancelled. Choosing /out/quest stores /out as the base, and suggestedExportFolder then offers
  // /out/harbour for a movie of that name.
  QSettings settings;
  settings.setValue(kLastExportFolder, choice->folder);
  // The next movie's folder goes beside this one.
  settings.setValue(kLastExportBase, QFileInfo(choice->folder).absolutePath());
  ExportJob job{MovieOf(doc_), LocalName(choice->folder), choice->format, doc_.BitmapCount};
  job.kinds = choice->kinds;
  // A palette chosen in the dialog takes the place of the one MovieOf gave the job; without one
  // the job keeps it.
  if (choice->palette) job.movie.palette = *choice->palette;
  job.transparency = choice->transparency;
  job.names = choice->names;
  // Export Selected: those positions alone, under the names Export All gives
  // them.
  job.positions = positions;
  if (!positions.empty()) job.pictures = static_cast<int>(positions.size());

  const PlannedFiles planned = PlannedFilesOf(job, doc_);
  // Counted before anything is written, so cancelling leaves the folder untouched. The error_code
  // form makes a path that cannot be examined count as absent instead of throwing.
  const auto existing = std::ranges::count_if(planned.files, [](const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
  });
  // Asked once for the whole job, with both counts, for instance 3 existing out of 40 planned; the
  // answer holds for the files that exist. When none exists there is no question.
  if (existing > 0) {
    switch (replaceAsker_(this, static_cast<int>(existing), static_cast<int>(planned.files.size()),
                          FromLocal(planned.folder.string()))) {
      case ReplaceAnswer::Cancel:
        return;
      case ReplaceAnswer::Keep:
        job.keepExisting = true;
        break;
      case ReplaceAnswer::Replace:
        break;
    }
  }
  const ExportReport report = RunExportWithProgress(this, exportEngine_, job);
  view_->Show(SummaryText(report), positions.empty() ? "Export All" : "Export Selected",
              SomethingFailed(report) ? MessageStyle::IconHand : MessageStyle::Ok);
  // The folder is offered when pictures of this job were written or kept from before; a run with
  // neither ends with the summary.
  if (report.summary.picturesWritten > 0 || report.summary.picturesKept > 0) {
    const QString folder = FromLocal(report.folder.string());
    if (folderOffer_(this, folder)) folderOpener_(folder);
  }
}

void ViewerWindow::CMGoTo() {
  if (!doc_.MovieLoaded() || doc_.BitmapCount <= 0) return;
  const std::optional<int> position = goToChooser_(this, facts_.All(doc_), doc_.BitmapCount);
  // The chooser can be another function than the dialog, so its answer is checked against the
  // range before the sheet-only view is left. Cancelling gives no position and changes nothing.
  if (position && *position >= 0 && *position < doc_.BitmapCount) {
    if (sheetOnly_) setSheetOnly(false);
    ShowBitmap(*position);
  }
}

void ViewerWindow::CMShortcuts() {
  ShortcutsDialog dialog(*menuBar(), this);
  dialog.exec();
}

void ViewerWindow::DragOut(int position) {
  std::unique_ptr<QMimeData> data = PictureDragData(MovieOf(doc_), position, dragFolder_.path());
  if (!data) return;
  // No delete follows: Qt disposes of the drag object once the drag is over. setMimeData takes
  // over the data, hence the release() below.
  auto* drag = new QDrag(this);
  const QImage image = view_->currentImage();
  // The picture under the pointer fits in 64 by 64: one of 640 by 480 becomes 64 by 48, and a
  // smaller one keeps its size.
  if (!image.isNull()) drag->setPixmap(QPixmap::fromImage(ThumbnailImage(image, 64)));
  drag->setMimeData(data.release());
  drag->exec(Qt::CopyAction);
}

void ViewerWindow::CMAbout() {
  AboutDialog about(this);
  about.exec();
}

void ViewerWindow::dragEnterEvent(QDragEnterEvent* event) {
  // A picture dragged out of this window is not a movie to open.
  if (event->source() != nullptr) return;
  if (!DroppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

// Gives the same answer as on entering, so the drop stays possible all over the window; where it
// may land is tested in DropFiles.
void ViewerWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (event->source() != nullptr) return;
  if (!DroppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void ViewerWindow::dropEvent(QDropEvent* event) {
  if (event->source() != nullptr) return;
  event->acceptProposedAction();
  DropFiles(event->mimeData(), event->position().toPoint());
}

// Opens one file of a drop, and only when it lands on the picture area. `at` is in window
// coordinates and is mapped to the viewport first, so a drop on a dock, the menu bar or the status
// bar is ignored.
void ViewerWindow::DropFiles(const QMimeData* data, QPoint at) {
  FileDrop drop;
  drop.names = DroppedFiles(data);
  drop.inClientArea = view_->viewport()->rect().contains(view_->viewport()->mapFrom(this, at));
  // Of several files the last is taken: a.dir and b.dir give b.dir. It has to be the file
  // WMDropFiles opens from the same list, because Open uses this path for the title, the failure
  // text and the recent list.
  const std::string path = drop.names.empty() ? std::string() : drop.names.back();
  if (!drop.inClientArea || path.empty()) return;
  Open(path, {}, [&] { WMDropFiles(doc_, *view_, drop); });
}

void ViewerWindow::BuildLookCloserItems(QMenu* view) {
  QAction* table = AddCommand(view, QStringLiteral("Colour &Table..."), kCmColourTable);
  connect(table, &QAction::triggered, this, [this] {
    // The window is shown before it is filled, because RefreshColourTable returns early while it
    // is not visible. The first call to colourTable() also creates it.
    colourTable().show();
    colourTable().raise();
    RefreshColourTable();
  });
  QAction* fullScreen = AddCommand(view, QStringLiteral("F&ull Screen"), kCmFullScreen);
  fullScreen->setCheckable(true);
  fullScreen->setShortcut(QKeySequence(Qt::Key_F11));
  fullScreen->setShortcutContext(Qt::WindowShortcut);
  connect(fullScreen, &QAction::triggered, this, &ViewerWindow::ToggleFullScreen);
  // Escape is what people press first to leave a full-screen picture; it does
  // nothing otherwise.
  auto* leaveFullScreen = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  leaveFullScreen->setContext(Qt::WindowShortcut);
  connect(leaveFullScreen, &QShortcut::activated, this, [this] {
    if (isFullScreen()) ToggleFullScreen();
  });
  connect(AddCommand(view, QStringLiteral("Sli&deshow..."), kCmSlideshow), &QAction::triggered,
          this, &ViewerWindow::StartSlideshow);
}

// Uses the pointer as the anchor when it is over the picture area, and the middle of that area
// otherwise, as when the command is picked from a menu that lies outside it.
void ViewerWindow::ZoomStep(bool in) {
  const QPoint pointer = view_->viewport()->mapFromGlobal(QCursor::pos());
  const QPoint anchor =
      view_->viewport()->rect().contains(pointer) ? pointer : view_->viewport()->rect().center();
  in ? view_->zoomInAt(anchor) : view_->zoomOutAt(anchor);
  RefreshFacts();
}

QString ViewerWindow::pixelText() const {
  return pixelLabel_->text();
}

// An empty `pixel` clears the readout. So does a point outside the image, which must not reach
// image.pixel() because that needs valid coordinates.
void ViewerWindow::ShowPixel(std::optional<QPoint> pixel) {
  const QImage image = pixel ? view_->currentImage() : QImage();
  if (!pixel || image.isNull() || !image.rect().contains(*pixel)) {
    pixelLabel_->clear();
    return;
  }
  // The index comes from the document's bitmap blocks and the colour from the view's image, so the
  // two must belong to the same picture when this runs.
  pixelLabel_->setText(PixelProbeText(
      *pixel, DibPaletteIndex(doc_.hDibHeader.bytes(), doc_.hDibBits.bytes(), *pixel),
      image.pixel(*pixel)));
}

// Made on first use and then kept; as a child of the window it is deleted with it. It is not
// modal, so stepping goes on while it is open and RefreshColourTable keeps it up to date.
PaletteWindow& ViewerWindow::colourTable() {
  if (!colourTable_) {
    colourTable_ = new PaletteWindow(this);
    colourTable_->setModal(false);
  }
  return *colourTable_;
}

void ViewerWindow::RefreshColourTable() {
  // The pixel under a pointer that has not moved may be another one now.
  pixelLabel_->clear();
  view_->ReportPointer();
  if (!colourTable_ || !colourTable_->isVisible()) return;
  // Without a picture the table is emptied, so it does not go on showing the colours of the one
  // before.
  if (!doc_.PicturePresent()) {
    colourTable_->setTable({}, {});
    return;
  }
  const BitmapFacts facts = ShownFacts();
  const QString name = QStringLiteral("%1 of %2")
                           .arg(QString::fromStdString(facts.palette), FromLocal(doc_.FileTitle));
  colourTable_->setTable(DibColourTable(doc_.hDibHeader.bytes()), name);
  colourTable_->setSuggestedFolder(QSettings().value(kLastSaveFolder, QDir::homePath()).toString());
}

void ViewerWindow::ToggleFullScreen() {
  isFullScreen() ? showNormal() : showFullScreen();
  // Set from the window's own state, because Escape gets here without touching the menu item.
  action(kCmFullScreen)->setChecked(isFullScreen());
}

void ViewerWindow::StartSlideshow() {
  if (!doc_.MovieLoaded() || doc_.BitmapCount <= 0) return;
  // Without a stored interval 3000 is used, which the dialog offers as 3.0 seconds. The new value
  // is stored only when the dialog is accepted.
  const int last = QSettings().value(kSlideshowInterval, 3000).toInt();
  const std::optional<int> interval = intervalChooser_(this, last);
  if (!interval) return;
  QSettings().setValue(kSlideshowInterval, *interval);
  slideshow_->start(*interval);
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
  // A window that is going away takes no more files, nor steps.
  setAcceptDrops(false);
  // Stopped before the base class closes the window, since a step made by the show could still
  // build a picture or put up a message box.
  slideshow_->stop();
  QMainWindow::closeEvent(event);
}

}  // namespace vexil::shell
