#include "shell/viewer_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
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
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <tuple>

#include "bmp/save_bitmap.h"
#include "container/find_movies.h"
#include "shell/about_dialog.h"
#include "shell/app_icon.h"
#include "shell/cast_sheet_model.h"
#include "shell/palette_choices.h"
#include "shell/picture_drag.h"
#include "shell/sound_panel.h"
#include "shell/thumbnail_loader.h"
#include "viewer/menu_commands.h"
#include "viewer/movie_kind.h"
#include "viewer/show_position.h"
#include "viewer/stepping.h"

namespace vexil::shell {

namespace {

// Whether the palette chosen for the movie that was open still applies to
// the one now open: a palette of another movie always does, one of the old
// movie's own never, a built-in table where this kind of movie has it.
bool PaletteCarriesOver(const ViewerDocument& doc) {
  switch (doc.Palette.kind) {
    case PaletteOverride::Kind::MovieChoice:
    case PaletteOverride::Kind::OtherMovie:
      return true;
    case PaletteOverride::Kind::MovieClut:
      return false;
    case PaletteOverride::Kind::BuiltIn:
      break;
  }
  const std::vector<PaletteChoice> choices = PaletteChoices(doc);
  return std::ranges::any_of(choices,
                             [&](const PaletteChoice& c) { return c.palette == doc.Palette; });
}

constexpr int kRecentLimit = 8;
const QString kLastOpenFolder = QStringLiteral("paths/lastOpenFolder");
const QString kLastSaveFolder = QStringLiteral("paths/lastSaveFolder");
const QString kLastExportFolder = QStringLiteral("paths/lastExportFolder");
const QString kRecentFiles = QStringLiteral("recentFiles");

std::string LocalName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString FromLocal(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

std::optional<OpenChoice> RunOpenDialog(QWidget* parent) {
  QStringList filters;
  for (const std::string& filter : OpenDialogFilters()) filters << QString::fromStdString(filter);
  const QString start = QSettings().value(kLastOpenFolder, QDir::currentPath()).toString();
  const QString path = QFileDialog::getOpenFileName(parent, QString(), start, filters.join(";;"));
  if (path.isEmpty()) return std::nullopt;
  return OpenChoice{LocalName(path), LocalName(QFileInfo(path).fileName())};
}

std::optional<std::string> RunSaveDialog(QWidget* parent, const QString& suggested) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("Bitmap Files(*.BMP) (*.bmp)"));
  // Added before the overwrite question, so it asks about the real name.
  dialog.setDefaultSuffix(QStringLiteral("bmp"));
  if (!suggested.isEmpty()) {
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return LocalName(dialog.selectedFiles().constFirst());
}

std::optional<PaletteOverride> RunOtherPaletteDialog(QWidget* parent) {
  QStringList filters;
  for (const std::string& filter : OpenDialogFilters()) filters << QString::fromStdString(filter);
  const QString path = QFileDialog::getOpenFileName(
      parent, QStringLiteral("Palette From Another Movie"),
      QSettings().value(kLastOpenFolder, QDir::currentPath()).toString(), filters.join(";;"));
  if (path.isEmpty()) return std::nullopt;
  bool ok = false;
  const int id = QInputDialog::getInt(parent, QStringLiteral("Palette From Another Movie"),
                                      QStringLiteral("ID of the palette (CLUT) in that movie:"), 0,
                                      -32768, 65535, 1, &ok);
  if (!ok) return std::nullopt;
  PaletteOverride palette;
  palette.kind = PaletteOverride::Kind::OtherMovie;
  palette.clutId = id;
  palette.otherMovie = MovieSource(LocalName(path));
  return palette;
}

// Local files of a drop, in the order given.
std::vector<std::string> DroppedFiles(const QMimeData* data) {
  std::vector<std::string> names;
  if (!data || !data->hasUrls()) return names;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) names.push_back(LocalName(url.toLocalFile()));
  return names;
}

// Why a file will not open, where the shell can tell before a reader runs.
QString ReasonBeforeOpening(const std::string& path) {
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
      openChooser_(RunOpenDialog),
      saveChooser_([this](QWidget* owner) { return RunSaveDialog(owner, suggestedSavePath()); }),
      exportChooser_(RunExportAllDialog),
      exportEngine_(ExportWithLibrary),
      otherPaletteChooser_(RunOtherPaletteDialog) {
  setWindowTitle(QStringLiteral("VexilView"));
  setWindowIcon(AppIcon());
  setCentralWidget(view_.get());
  BuildPanels();
  BuildMenus();
  connect(view_.get(), &PictureView::leftButtonPressed, this,
          [this] { Step([this] { WMLButtonDown(doc_, *view_); }); });
  connect(view_.get(), &PictureView::resized, this, [this] { WMSize(doc_, *view_); });
  connect(view_.get(), &PictureView::dragOutRequested, this,
          [this] { DragOut(ShownPosition(doc_)); });
  setAcceptDrops(true);
  resize(640, 480);
}

ViewerWindow::~ViewerWindow() = default;

QAction* ViewerWindow::action(int command) const {
  const auto found = actions_.find(command);
  return found == actions_.end() ? nullptr : found->second;
}

void ViewerWindow::setMessagePresenter(MessagePresenter presenter) {
  view_->setMessagePresenter(std::move(presenter));
}

QAction* ViewerWindow::AddCommand(QMenu* menu, const QString& text, int command) {
  QAction* item = menu->addAction(text);
  actions_[command] = item;
  return item;
}

void ViewerWindow::BuildPanels() {
  castModel_ = new CastSheetModel(doc_, this);
  castModel_->setDragMaker([this](int position) -> QMimeData* {
    return PictureDragData(MovieOf(doc_), position, dragFolder_.path()).release();
  });
  castList_ = new QListView;
  castList_->setModel(castModel_);
  castList_->setViewMode(QListView::IconMode);
  castList_->setMovement(QListView::Static);
  castList_->setResizeMode(QListView::Adjust);
  castList_->setUniformItemSizes(true);
  castList_->setLayoutMode(QListView::Batched);
  castList_->setBatchSize(200);
  castList_->setIconSize(QSize(CastSheetModel::kThumbnailEdge, CastSheetModel::kThumbnailEdge));
  // Room under a full-height thumbnail for its two lines of text, so no
  // label is cut short.
  const QSize cell(CastSheetModel::kThumbnailEdge + 56,
                   CastSheetModel::kThumbnailEdge + 2 * fontMetrics().lineSpacing() + 12);
  castList_->setGridSize(cell);
  castModel_->setCellSize(cell);
  castList_->setWordWrap(true);
  castList_->setSelectionMode(QAbstractItemView::SingleSelection);
  castList_->setDragEnabled(true);
  castList_->setDragDropMode(QAbstractItemView::DragOnly);
  // Keys belong to the picture's stepping; the sheet is chosen from by mouse.
  castList_->setFocusPolicy(Qt::ClickFocus);
  connect(castList_, &QListView::clicked, this,
          [this](const QModelIndex& index) { ShowBitmap(index.row()); });
  connect(castList_, &QListView::activated, this,
          [this](const QModelIndex& index) { ShowBitmap(index.row()); });

  castDock_ = new QDockWidget(QStringLiteral("Cast"), this);
  castDock_->setObjectName(QStringLiteral("castSheet"));
  castDock_->setWidget(castList_);
  // Two columns of thumbnails and the scroll bar.
  castList_->setMinimumWidth(2 * (CastSheetModel::kThumbnailEdge + 56) + 24);
  addDockWidget(Qt::LeftDockWidgetArea, castDock_);
  castDock_->hide();
  connect(castDock_->toggleViewAction(), &QAction::triggered, this,
          [this](bool shown) { castHiddenByPerson_ = !shown; });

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
  RefreshFacts();
}

void ViewerWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  AddCommand(file, QStringLiteral("&New"), kCmFileNew);
  QAction* open = AddCommand(file, QStringLiteral("&Open..."), kCmFileOpen);
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, &ViewerWindow::CMFileOpen);
  recentMenu_ = file->addMenu(QStringLiteral("Open &Recent"));
  connect(recentMenu_, &QMenu::aboutToShow, this, &ViewerWindow::FillRecentMenu);
  FillRecentMenu();
  connect(AddCommand(file, QStringLiteral("&Save"), kCmFileSave), &QAction::triggered, this,
          &ViewerWindow::CMFileSave);
  QAction* saveAs = AddCommand(file, QStringLiteral("Save &As..."), kCmFileSaveAs);
  saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  connect(saveAs, &QAction::triggered, this, &ViewerWindow::CMFileSaveAs);
  connect(AddCommand(file, QStringLiteral("&Export All..."), kCmExportAll), &QAction::triggered,
          this, &ViewerWindow::CMExportAll);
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
  connect(forward, &QAction::triggered, this, [this] { CMForward(doc_); });
  connect(backward, &QAction::triggered, this, [this] { CMBackward(doc_); });
  view->addSeparator();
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
  view->addSeparator();
  connect(keyed(QStringLiteral("Zoom &In"), kCmZoomIn,
                {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}),
          &QAction::triggered, this, [this] {
            view_->zoomIn();
            RefreshFacts();
          });
  connect(keyed(QStringLiteral("Zoom &Out"), kCmZoomOut, {QKeySequence(Qt::CTRL | Qt::Key_Minus)}),
          &QAction::triggered, this, [this] {
            view_->zoomOut();
            RefreshFacts();
          });
  connect(
      keyed(QStringLiteral("&Actual Size"), kCmActualSize, {QKeySequence(Qt::CTRL | Qt::Key_0)}),
      &QAction::triggered, this, [this] {
        view_->setZoom(1);
        RefreshFacts();
      });
  connect(
      keyed(QStringLiteral("Fit to &Window"), kCmFitToWindow, {QKeySequence(Qt::CTRL | Qt::Key_9)}),
      &QAction::triggered, this, [this] {
        view_->fitToWindow();
        RefreshFacts();
      });
  QMenu* background = view->addMenu(QStringLiteral("Back&ground"));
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
  FillPaletteMenu();
  view->addSeparator();
  QAction* castToggle = castDock_->toggleViewAction();
  castToggle->setText(QStringLiteral("&Cast Sheet"));
  view->addAction(castToggle);
  QAction* factsToggle = factsDock_->toggleViewAction();
  factsToggle->setText(QStringLiteral("Picture &Facts"));
  view->addAction(factsToggle);
  QAction* soundsToggle = soundsDock_->toggleViewAction();
  soundsToggle->setText(QStringLiteral("&Sounds"));
  view->addAction(soundsToggle);

  // Added last, so it stays at the end of the bar.
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  QAction* about = AddCommand(help, QStringLiteral("&About..."), kCmAbout);
  about->setShortcut(QKeySequence(Qt::Key_F1));
  connect(about, &QAction::triggered, this, &ViewerWindow::CMAbout);

  for (QMenu* menu : {file, edit, view, help})
    connect(menu, &QMenu::aboutToShow, this, &ViewerWindow::ApplyMenuStates);
}

void ViewerWindow::ApplyMenuStates() {
  const MenuStates states = WMInitMenuPopup(doc_);
  action(kCmFileNew)->setEnabled(states.fileNew == MenuEnable::Enabled);
  action(kCmFileSave)->setEnabled(states.fileSave == MenuEnable::Enabled);
  action(kCmFileSaveAs)->setEnabled(states.fileSaveAs == MenuEnable::Enabled);
  action(kCmForward)->setChecked(states.forward == MenuCheck::Checked);
  action(kCmBackward)->setChecked(states.backward == MenuCheck::Checked);
  action(kCmCopy)->setEnabled(view_->content() == PictureView::Content::Picture);
  action(kCmExportAll)->setEnabled(doc_.MovieLoaded());
}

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
  view_->setContext({}, nullptr);
  ApplyMenuStates();
  RefreshFacts();
  const int shown = ShownPosition(doc_);
  // The sheet follows the picture on screen.
  if (doc_.PicturePresent() && shown < castModel_->rowCount()) {
    castList_->setCurrentIndex(castModel_->index(shown));
    castList_->scrollTo(castModel_->index(shown));
  }
  emit stepped();
}

void ViewerWindow::Open(const std::string& path, const std::string& name,
                        const std::function<void()>& operation) {
  view_->setContext(FromLocal(name.empty() ? std::string(TitleOf(path)) : name),
                    // Worked out once, at the first message that needs it.
                    [path, reason = std::optional<QString>()]() mutable {
                      if (!reason) reason = ReasonBeforeOpening(path);
                      return *reason;
                    });
  facts_.Forget();
  view_->takeChoiceDeclined();
  Step(operation);
  // The movie on screen stays, with its palette, when the person declined to
  // pick one of the file's movies.
  if (view_->takeChoiceDeclined()) return;
  // A palette of the movie that was open means nothing in another one, nor
  // does a built-in table that this kind of movie has not: the first picture
  // is built again with the movie's own choice.
  if (!PaletteCarriesOver(doc_)) {
    doc_.Palette = PaletteOverride{};
    const int shown = ShownPosition(doc_);
    if (doc_.MovieLoaded() && shown >= 0 && shown < doc_.BitmapCount) ShowBitmap(shown);
  }
  castModel_->reload();
  soundPanel_->SetMovie(doc_);
  if (soundPanel_->soundCount() > 0) soundsDock_->show();
  if (doc_.MovieLoaded()) {
    RememberOpened(FromLocal(path));
    if (!castHiddenByPerson_ && !castDock_->isVisible()) {
      // The first time, the window grows by the sheet, so the picture keeps
      // the room it always had.
      if (!castShownBefore_ && !isMaximized() && !isFullScreen())
        resize(width() + castList_->minimumWidth(), height());
      castShownBefore_ = true;
      castDock_->show();
    }
  } else {
    castDock_->hide();
  }
}

void ViewerWindow::StepOtherWay() {
  // The other direction's command, one step, and the direction back, so the
  // View menu shows the direction in force throughout.
  const bool forward = doc_.Forward != 0;
  Step([this, forward] {
    forward ? CMBackward(doc_) : CMForward(doc_);
    WMLButtonDown(doc_, *view_);
    forward ? CMForward(doc_) : CMBackward(doc_);
  });
}

void ViewerWindow::ShowBitmap(int position) {
  Step([this, position] { ShowPosition(doc_, *view_, position); });
}

BitmapFacts ViewerWindow::ShownFacts() {
  return facts_.Of(doc_, ShownPosition(doc_));
}

QString ViewerWindow::factsText() const {
  return factsLabel_->text();
}

void ViewerWindow::RefreshFacts() {
  if (!doc_.PicturePresent()) {
    factsLabel_->setText(doc_.MovieLoaded() ? QStringLiteral("No picture shown yet.")
                                            : QStringLiteral("No movie open."));
    statusLabel_->setText(doc_.MovieLoaded() ? QStringLiteral("%1 bitmaps").arg(doc_.BitmapCount)
                                             : QString());
    return;
  }
  const BitmapFacts facts = ShownFacts();
  factsLabel_->setText(FactsText(facts));
  statusLabel_->setText(
      QStringLiteral("Position %1 of %2 bitmaps  ·  ID %3  ·  %4×%5  ·  %6-bit  ·  %7  ·  %8 %")
          .arg(facts.position)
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
    const PaletteOverride palette = choice.palette;
    connect(item, &QAction::triggered, this, [this, palette] { ChoosePalette(palette); });
  }
  paletteMenu_->addSeparator();
  QAction* other = paletteMenu_->addAction(QStringLiteral("From &Another Movie..."));
  other->setCheckable(true);
  other->setChecked(doc_.Palette.kind == PaletteOverride::Kind::OtherMovie);
  group->addAction(other);
  actions_[kCmOtherMoviePalette] = other;
  connect(other, &QAction::triggered, this, [this] {
    if (const std::optional<PaletteOverride> palette = otherPaletteChooser_(this))
      ChoosePalette(*palette);
  });
}

void ViewerWindow::ChoosePalette(const PaletteOverride& palette) {
  doc_.Palette = palette;
  castModel_->reload();
  // The picture on screen is built again with it, as a step to it would.
  const int shown = ShownPosition(doc_);
  if (doc_.PicturePresent() && shown < doc_.BitmapCount) ShowBitmap(shown);
  // The menu shows the choice when it next opens; rebuilding it now would
  // delete the item whose signal is running.
}

void ViewerWindow::FillRecentMenu() {
  recentMenu_->clear();
  const QStringList recent = QSettings().value(kRecentFiles).toStringList();
  for (const QString& path : recent)
    connect(recentMenu_->addAction(path), &QAction::triggered, this,
            [this, path] { OpenPath(path); });
  recentMenu_->setEnabled(!recent.isEmpty());
}

void ViewerWindow::RememberOpened(const QString& path) {
  QSettings settings;
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList recent = settings.value(kRecentFiles).toStringList();
  recent.removeAll(absolute);
  recent.prepend(absolute);
  while (recent.size() > kRecentLimit) recent.removeLast();
  settings.setValue(kRecentFiles, recent);
  settings.setValue(kLastOpenFolder, QFileInfo(path).absolutePath());
  // Filled when it opens (an item of it may be running this open).
  recentMenu_->setEnabled(true);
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

QString ViewerWindow::suggestedSavePath() const {
  const QString folder = QSettings().value(kLastSaveFolder, QDir::homePath()).toString();
  if (!doc_.MovieLoaded()) return QDir(folder).filePath(QStringLiteral("picture.bmp"));
  const std::string name = PictureName(MovieOf(doc_), ShownPosition(doc_));
  return QDir(folder).filePath(FromLocal(name));
}

void ViewerWindow::CMFileSaveAs() {
  std::optional<std::string> path = saveChooser_(this);
  if (!path || path->empty()) return;
  // A dialog that did not add the default extension still gets it.
  if (QFileInfo(FromLocal(*path)).suffix().isEmpty()) *path += ".bmp";
  if (SaveBitmap(doc_, *path)) {
    QSettings().setValue(kLastSaveFolder, QFileInfo(FromLocal(*path)).absolutePath());
    view_->Show("Bitmap Data saved", kAppCaption, MessageStyle::Ok);
  } else {
    view_->Show("Cannot save bitmap", kAppCaption, MessageStyle::IconHand);
  }
}

void ViewerWindow::CMCopy() {
  const QImage image = view_->currentImage();
  if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
}

void ViewerWindow::CMExportAll() {
  if (!doc_.MovieLoaded()) return;
  QSettings settings;
  const QString start = settings.value(kLastExportFolder, QDir::homePath()).toString();
  const std::optional<ExportChoice> choice = exportChooser_(this, start);
  if (!choice) return;
  settings.setValue(kLastExportFolder, choice->folder);
  const ExportJob job{MovieOf(doc_), LocalName(choice->folder), choice->format, doc_.BitmapCount,
                      choice->kinds};
  const ExportReport report = RunExportWithProgress(this, exportEngine_, job);
  view_->Show(SummaryText(report), "Export All",
              SomethingFailed(report) ? MessageStyle::IconHand : MessageStyle::Ok);
}

void ViewerWindow::DragOut(int position) {
  std::unique_ptr<QMimeData> data = PictureDragData(MovieOf(doc_), position, dragFolder_.path());
  if (!data) return;
  auto* drag = new QDrag(this);
  const QImage image = view_->currentImage();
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

void ViewerWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (event->source() != nullptr) return;
  if (!DroppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void ViewerWindow::dropEvent(QDropEvent* event) {
  if (event->source() != nullptr) return;
  event->acceptProposedAction();
  DropFiles(event->mimeData(), event->position().toPoint());
}

void ViewerWindow::DropFiles(const QMimeData* data, QPoint at) {
  FileDrop drop;
  drop.names = DroppedFiles(data);
  drop.inClientArea = view_->viewport()->rect().contains(view_->viewport()->mapFrom(this, at));
  const std::string path = drop.names.empty() ? std::string() : drop.names.back();
  if (!drop.inClientArea || path.empty()) return;
  Open(path, {}, [&] { WMDropFiles(doc_, *view_, drop); });
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
  // A window that is going away takes no more files.
  setAcceptDrops(false);
  QMainWindow::closeEvent(event);
}

}  // namespace vexil::shell
