/*
 * Runs the viewer's main window, turning menu commands, clicks, drops and slideshow ticks into
 * operations on the open movie. Moving between pictures goes through Step and opening goes through
 * Open; both hand the work to movie_ and then set the menu states again. movie_ signals
 * pictureChanged and movieChanged, and the colour table, the title and the stepped signal follow
 * from those. Commands that need an answer from the person call chooser functions held as members,
 * and an empty answer ends the command. The layout is restored at the first showing and saved on
 * closing.
 */
#include "shell/viewer_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "bmp/save_bitmap.h"
#include "export/palette_files.h"
#include "export/picture_writer.h"
#include "shell/about_dialog.h"
#include "shell/app_icon.h"
#include "shell/cast_sheet.h"
#include "shell/cast_sheet_model.h"
#include "shell/export_command.h"
#include "shell/go_to_dialog.h"
#include "shell/member_sheet.h"
#include "shell/movie_panels.h"
#include "shell/palette_choices.h"
#include "shell/palette_sheet.h"
#include "shell/palette_window.h"
#include "shell/people_words.h"
#include "shell/picture_drag.h"
#include "shell/picture_sheet.h"
#include "shell/picture_title.h"
#include "shell/pixel_probe.h"
#include "shell/recent_movies.h"
#include "shell/shortcuts_dialog.h"
#include "shell/slideshow.h"
#include "shell/sound_panel.h"
#include "shell/sound_saving.h"
#include "shell/sound_sheet.h"
#include "shell/thumbnail_loader.h"
#include "shell/window_dialogs.h"
#include "viewer/menu_commands.h"
#include "viewer/palette_movie.h"
#include "viewer/show_position.h"
#include "viewer/stepping.h"

namespace vexil::shell {

namespace {

const QString kWindowGeometry = QStringLiteral("window/geometry");
const QString kWindowState = QStringLiteral("window/state");
// The saved dock state alone cannot tell a sheet the person hid from one that was not shown yet;
// showEvent needs this flag to decide.
const QString kSheetShownBefore = QStringLiteral("window/sheetShownBefore");

QString Key(const char* key) {
  return QString::fromLatin1(key);
}

// The document code takes paths as byte strings in Qt's file name encoding, and FromLocal is the
// way back. Going through toStdString() instead would give UTF-8, which need not match that
// encoding for names outside ASCII.
std::string LocalName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString FromLocal(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

// Local files of a drop, in the order given.
std::vector<std::string> DroppedFiles(const QMimeData* data) {
  // Null data, or data without URLs, gives an empty list. Two local files and a web link give two
  // names, which is how the drag handlers decide whether to accept.
  std::vector<std::string> names;
  if (!data || !data->hasUrls()) return names;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) names.push_back(LocalName(url.toLocalFile()));
  return names;
}

}  // namespace

// view_ is built from movie_.document(), so movie_ has to be constructed before view_ in the
// member order.
ViewerWindow::ViewerWindow(QWidget* parent)
    : QMainWindow(parent),
      view_(std::make_unique<PictureView>(movie_.document(), this)),
      openChooser_(RunMovieOpenDialog),
      saveChooser_([this](QWidget* owner) {
        // The path and the alpha flag are worked out when the dialog is asked for, so they belong
        // to the picture shown at that moment.
        return RunSaveDialog(owner, suggestedSavePath(), !document().PictureAlpha().empty());
      }),
      otherPaletteChooser_(RunOtherPaletteDialog),
      intervalChooser_(RunIntervalDialog),
      goToChooser_([](QWidget* parent, const std::vector<BitmapFacts>& facts, int bitmaps) {
        GoToDialog dialog(facts, bitmaps, parent);
        dialog.exec();
        return dialog.chosen();
      }) {
  movie_.setView(view_.get());
  exportDialogs_.folderOpener = [](const QString& folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
  };
  setWindowTitle(QStringLiteral("VexilView"));
  setWindowIcon(AppIcon());
  setCentralWidget(view_.get());
  view_->setTitleMaker(
      [this] { return WindowTitle(document(), true, movie_.builtPicture(), movie_.serial()); });
  BuildPanels();
  BuildMenus();
  connect(view_.get(), &PictureView::leftButtonPressed, this,
          [this] { Step([this] { WMLButtonDown(movie_.document(), *view_); }); });
  connect(view_.get(), &PictureView::resized, this, [this] { WMSize(movie_.document(), *view_); });
  connect(view_.get(), &PictureView::dragOutRequested, this,
          [this] { DragOut(ShownPosition(document())); });
  connect(view_.get(), &PictureView::pointerOverPixel, this, &ViewerWindow::ShowPixel);
  // With no picture of the movie shown there is no position to build a menu for, and the empty
  // optional must not be read.
  connect(view_.get(), &PictureView::contextMenuRequested, this, [this](QPoint at) {
    if (movie_.shownPosition()) pictureMenu(*movie_.shownPosition())->exec(at);
  });
  // A tick does what a left click does, so the slideshow follows the direction in force.
  slideshow_ =
      new Slideshow([this] { Step([this] { WMLButtonDown(movie_.document(), *view_); }); }, this);
  // Slots run in the order they were connected. With stepped last, whoever listens to it finds the
  // colour table and title already brought up to date.
  connect(&movie_, &OpenMovie::pictureChanged, this, &ViewerWindow::RefreshColourTable);
  connect(&movie_, &OpenMovie::movieChanged, this, &ViewerWindow::RefreshColourTable);
  connect(&movie_, &OpenMovie::pictureChanged, this, &ViewerWindow::RefreshTitle);
  connect(&movie_, &OpenMovie::movieChanged, this, &ViewerWindow::RefreshTitle);
  connect(&movie_, &OpenMovie::pictureChanged, this, &ViewerWindow::stepped);
  connect(&movie_, &OpenMovie::movieChanged, this, &ViewerWindow::stepped);
  setAcceptDrops(true);
  // The size for a first run; showEvent replaces it when a saved geometry exists.
  resize(640, 480);
}

ViewerWindow::~ViewerWindow() = default;

// Null for a command that was not registered. ApplyMenuStates, setSheetOnly and ToggleFullScreen
// use the result unchecked, so the commands they name must be in actions_ before those run.
QAction* ViewerWindow::action(int command) const {
  const auto found = actions_.find(command);
  return found == actions_.end() ? nullptr : found->second;
}

void ViewerWindow::setMessagePresenter(MessagePresenter presenter) {
  view_->setMessagePresenter(std::move(presenter));
}

// The menu owns the action and actions_ merely points to it. Registering a command again replaces
// the earlier entry.
QAction* ViewerWindow::AddCommand(QMenu* menu, const QString& text, int command) {
  QAction* item = menu->addAction(text);
  actions_[command] = item;
  return item;
}

// The cast sheet comes first because the picture, palette and sound pages are all looked up in it.
// The docks start hidden: AfterOpen brings up the cast sheet, and a restored layout may show any
// of them.
void ViewerWindow::BuildPanels() {
  castSheet_ = new CastSheet(movie_);
  pictures_ = &castSheet_->page<PictureSheet>();
  pictures_->model().setDragMaker([this](int position) -> QMimeData* {
    // release() hands the data to the caller, which then has to own it.
    return PictureDragData(movie_.ref(), position, dragFolder_.path()).release();
  });
  connect(pictures_, &PictureSheet::showRequested, this, &ViewerWindow::ShowBitmap);
  connect(pictures_, &PictureSheet::chosen, this, &ViewerWindow::ShowChosenInSheet);
  // A negative position means that the pointer was not on a picture.
  connect(pictures_, &PictureSheet::contextMenuRequested, this, [this](int position, QPoint at) {
    if (position >= 0) pictureMenu(position)->exec(at);
  });
  // The function itself is passed, not its result, so the folder is asked for at the time of use.
  paletteSheet().setFolderGetter(LastSaveFolder);
  paletteSheet().list().setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&paletteSheet().list(), &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    // For a scrolling view the point is in viewport coordinates. It can therefore go to indexAt as
    // it is, but has to be mapped through the viewport, not the list, for the menu.
    if (paletteSheet().list().indexAt(at).isValid())
      paletteCellMenu()->exec(paletteSheet().list().viewport()->mapToGlobal(at));
  });
  // Finds the member pages by type, so a further page of this type gets the same folder and
  // message handling without a change here.
  for (MemberSheet* members : castSheet_->findChildren<MemberSheet*>()) {
    members->setFolderGetter(LastSaveFolder);
    members->setFolderNoter(NoteSaveFolder);
    members->setComplaint([this](QWidget*, const QString& text) {
      view_->Show(text.toStdString(), "Save Member As", MessageStyle::IconHand);
    });
  }
  soundSheet().list().setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&soundSheet().list(), &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    const QModelIndex index = soundSheet().list().indexAt(at);
    if (!index.isValid()) return;
    // Made current before the menu opens, so that the facts shown and the menu concern the same
    // sound.
    soundSheet().list().setCurrentIndex(index);
    soundMenu(index.row())->exec(soundSheet().list().viewport()->mapToGlobal(at));
  });
  castDock_ = new QDockWidget(QStringLiteral("Cast"), this);
  // saveState and restoreState know a dock by its object name. Changing one loses that dock's
  // saved place.
  castDock_->setObjectName(QStringLiteral("castSheet"));
  castDock_->setWidget(castSheet_);
  // Given to the dock's own widget as well, so that the dock has that width
  // from its first showing, not after the nested pages are laid out.
  castSheet_->setMinimumWidth(castList().minimumWidth());
  addDockWidget(Qt::LeftDockWidgetArea, castDock_);
  castDock_->hide();
  // triggered comes from the person's use of the action, not from show() or hide() in code. The
  // docks hidden and shown elsewhere in this class therefore do not count as the person's choice.
  connect(castDock_->toggleViewAction(), &QAction::triggered, this,
          [this](bool shown) { castHiddenByPerson_ = !shown; });

  factsPanel_ = new FactsPanel(movie_);
  factsDock_ = new QDockWidget(QStringLiteral("Picture Facts"), this);
  factsDock_->setObjectName(QStringLiteral("pictureFacts"));
  factsDock_->setWidget(factsPanel_);
  addDockWidget(Qt::RightDockWidgetArea, factsDock_);
  factsDock_->hide();

  // The sound members, listed apart from the pictures; shown when asked for.
  soundPanel_ = new SoundPanel(movie_);
  soundsDock_ = new QDockWidget(QStringLiteral("Sounds"), this);
  soundsDock_->setObjectName(QStringLiteral("sounds"));
  soundsDock_->setWidget(soundPanel_);
  addDockWidget(Qt::BottomDockWidgetArea, soundsDock_);
  soundsDock_->hide();
  connect(soundsDock_, &QDockWidget::visibilityChanged, this, [this](bool shown) {
    // Once the layout has given the dock its height.
    if (shown)
      QMetaObject::invokeMethod(this, &ViewerWindow::KeepSoundsModest, Qt::QueuedConnection);
  });
  // Works as in the sound sheet: the row under the pointer is selected first, and its number tells
  // soundMenu which sound is meant.
  soundPanel_->table().setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&soundPanel_->table(), &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    QTableWidget& table = soundPanel_->table();
    const QModelIndex index = table.indexAt(at);
    if (!index.isValid()) return;
    table.selectRow(index.row());
    soundMenu(index.row())->exec(table.viewport()->mapToGlobal(at));
  });

  statusLine_ = new StatusLine(movie_, *view_);
  statusBar()->addWidget(statusLine_, 1);
  pixelLabel_ = new QLabel;
  // A permanent widget stays visible while Notify shows a message, whereas the status line added
  // above is covered for that time.
  statusBar()->addPermanentWidget(pixelLabel_);
}

// Limits the sounds dock to a third of the window and leaves a lower one alone. In a window 600
// high, a dock of 260 is brought down to 200 and one of 150 stays.
void ViewerWindow::KeepSoundsModest() {
  const int third = height() / 3;
  if (soundsDock_->isVisible() && soundsDock_->height() > third)
    resizeDocks({soundsDock_}, {third}, Qt::Vertical);
}

QListView& ViewerWindow::castList() {
  return pictures_->list();
}

CastSheetModel& ViewerWindow::castModel() {
  return pictures_->model();
}

QLineEdit& ViewerWindow::castFilterBox() {
  return pictures_->filterBox();
}

QComboBox& ViewerWindow::castKindBox() {
  return castSheet_->kindBox();
}

SoundSheet& ViewerWindow::soundSheet() {
  return castSheet_->page<SoundSheet>();
}

PaletteSheet& ViewerWindow::paletteSheet() {
  return castSheet_->page<PaletteSheet>();
}

void ViewerWindow::ShowChosenInSheet(int position) {
  // Choosing a thumbnail in the sheet alone shows its picture, as thumbnail
  // browsers do.
  if (sheetOnly_) setSheetOnly(false);
  ShowBitmap(position);
}

std::vector<int> ViewerWindow::selectedPositions() const {
  return pictures_->selectedPositions();
}

// Swaps between the sheet alone and the sheet beside the picture. The early return matters when
// the mode is already on: a second pass would record the facts dock as hidden, and it would not
// come back afterwards.
void ViewerWindow::setSheetOnly(bool only) {
  if (only == sheetOnly_) return;
  // Set before the action is checked, so that if the change of the check mark leads back here, the
  // call ends at the early return.
  sheetOnly_ = only;
  action(kCmSheetOnly)->setChecked(only);
  if (only) {
    factsWereShown_ = factsDock_->isVisible();
    factsDock_->hide();
    castDock_->show();
    // With the picture hidden the dock takes the whole window.
    view_->hide();
    castList().setFocus();
  } else {
    view_->show();
    if (factsWereShown_) factsDock_->show();
    view_->setFocus();
  }
  pictures_->scrollToCurrent();
}

void ViewerWindow::Notify(const QString& text) {
  // The message goes away after 10 seconds.
  statusBar()->showMessage(text, 10000);
}

// Brings the menu items in line with the document, the view and the selection. The document's own
// rules come from WMInitMenuPopup and the rest is decided here. Step and Open call it after their
// work, so a state that depends on something else needs its own call.
void ViewerWindow::ApplyMenuStates() {
  const ViewerDocument& doc = document();
  const MenuStates states = WMInitMenuPopup(doc);
  const bool loaded = movie_.loaded();
  action(kCmFileNew)->setEnabled(states.fileNew == MenuEnable::Enabled);
  action(kCmFileSave)->setEnabled(states.fileSave == MenuEnable::Enabled);
  // Not for a picture left behind by one that could not be shown.
  action(kCmFileSaveAs)
      ->setEnabled(states.fileSaveAs == MenuEnable::Enabled && movie_.pictureShowable());
  action(kCmForward)->setChecked(states.forward == MenuCheck::Checked);
  action(kCmBackward)->setChecked(states.backward == MenuCheck::Checked);
  // Depends on what the view is showing, not on the movie being loaded, since a loaded movie may
  // have no picture on screen.
  action(kCmCopy)->setEnabled(view_->content() == PictureView::Content::Picture);
  action(kCmExportAll)->setEnabled(loaded);
  action(kCmExportSelected)->setEnabled(loaded && !selectedPositions().empty());
  action(kCmGoTo)->setEnabled(loaded && doc.BitmapCount > 0);
  action(kCmSlideshow)->setEnabled(loaded && doc.BitmapCount > 0);
  action(kCmFullScreen)->setChecked(isFullScreen());
}

// Changes to the picture belong in here: running an operation on the document directly would pass
// by movie_.step and leave the menu states behind.
void ViewerWindow::Step(const std::function<void()>& operation) {
  movie_.step(operation);
  ApplyMenuStates();
}

void ViewerWindow::RefreshTitle() {
  setWindowTitle(WindowTitle(document(), view_->content() == PictureView::Content::Picture,
                             movie_.builtPicture(), movie_.serial()));
}

// Common path of all ways to open a movie. The serial number is read before and after, and when it
// has not changed AfterOpen is skipped, so nothing is added to the recent movies and the sheet is
// not brought up.
void ViewerWindow::Open(const std::string& path, const std::string& name,
                        const std::function<void()>& operation) {
  const quint64 before = movie_.serial();
  movie_.open(path, name, operation);
  ApplyMenuStates();
  if (movie_.serial() != before) AfterOpen(FromLocal(path));
}

// Remembers the movie and its folder, and shows the cast sheet unless the person hid it. The inner
// path is stored with the file's path because OpenRecent needs both to reach the same movie again.
void ViewerWindow::AfterOpen(const QString& path) {
  if (!movie_.loaded()) return;  // the sheet stays where the person had it, empty
  RememberRecentMovie({QFileInfo(path).absoluteFilePath(), FromLocal(document().InnerPath)});
  QSettings().setValue(Key(kLastOpenFolder), QFileInfo(path).absolutePath());
  // Filled when it opens (an item of it may be running this open).
  recentMenu_->setEnabled(true);
  // The window widens just once: at 640 wide with a list of at least 200, it becomes 840 and the
  // picture keeps its 640. A maximized or full screen window is not resized, but the sheet still
  // counts as shown.
  if (!castHiddenByPerson_ && !castDock_->isVisible()) {
    // The first time, the window grows by the sheet, so the picture keeps
    // the room it always had.
    if (!castShownBefore_ && !isMaximized() && !isFullScreen())
      resize(width() + castList().minimumWidth(), height());
    castShownBefore_ = true;
    castDock_->show();
  }
}

void ViewerWindow::StepOtherWay() {
  // The other direction's command, one step, and the direction back, so the
  // View menu shows the direction in force throughout.
  ViewerDocument& doc = movie_.document();
  // Read before the step, because the first command inside it changes the direction and the last
  // one needs the old value.
  const bool forward = doc.Forward != 0;
  // All three calls are one operation, so the menu states are set again after the direction is
  // back.
  Step([this, &doc, forward] {
    forward ? CMBackward(doc) : CMForward(doc);
    WMLButtonDown(doc, *view_);
    forward ? CMForward(doc) : CMBackward(doc);
  });
}

// Positions count from 0 here, unlike the numbers shown to the person in the sound sheet's labels.
void ViewerWindow::ShowBitmap(int position) {
  Step([this, position] { ShowPosition(movie_.document(), *view_, position); });
}

BitmapFacts ViewerWindow::ShownFacts() {
  return movie_.factsOf(ShownPosition(document()));
}

QString ViewerWindow::factsText() const {
  return factsPanel_->text();
}

QString ViewerWindow::statusText() const {
  return statusLine_->text();
}

// Rebuilds the menu from the palettes that apply to the document now. The choices and the entry
// for another movie share one group, so a single item carries the mark.
void ViewerWindow::FillPaletteMenu() {
  paletteMenu_->clear();
  auto* group = new QActionGroup(paletteMenu_);
  const ViewerDocument& doc = document();
  for (const PaletteChoice& choice : PaletteChoices(doc)) {
    QAction* item = paletteMenu_->addAction(choice.label);
    item->setCheckable(true);
    item->setChecked(choice.palette == doc.Palette);
    group->addAction(item);
    // Copied for the handler, which runs long after the list of choices being looped over is gone.
    const PaletteOverride palette = choice.palette;
    connect(item, &QAction::triggered, this, [this, palette] { movie_.choosePalette(palette); });
  }
  paletteMenu_->addSeparator();
  QAction* other = paletteMenu_->addAction(QStringLiteral("From &Another Movie..."));
  other->setCheckable(true);
  other->setChecked(doc.Palette.kind == PaletteOverride::Kind::OtherMovie);
  group->addAction(other);
  // clear() deleted the action of the previous filling, so the entry has to point to the new one
  // each time.
  actions_[kCmOtherMoviePalette] = other;
  connect(other, &QAction::triggered, this, [this] {
    std::optional<PaletteOverride> palette = otherPaletteChooser_(this);
    // The palette is resolved in place before it is chosen; a cancelled dialog or a palette that
    // cannot be resolved leaves the current one in force.
    if (palette && TakeOtherPalette(*palette)) movie_.choosePalette(*palette);
    // The menu shows the palette in force when it next opens; rebuilding it
    // now would delete the item whose signal is running.
  });
}

// Resolves the palette against the open movie's format, or against None when no movie is loaded.
// True means that it can be chosen; false means that the person has already been told why not.
bool ViewerWindow::TakeOtherPalette(PaletteOverride& palette) {
  const QString file = QFileInfo(FromLocal(palette.otherMovie.path)).fileName();
  std::string why;
  if (ResolvePaletteMovie(palette, movie_.loaded() ? document().Format : MovieFormat::None, why))
    return true;
  // Said once, naming the palette's file; the view keeps its palette.
  view_->setContext(file, [why] { return QString::fromStdString(why); });
  view_->Show("Cannot use this palette", "Palette From Another Movie", MessageStyle::IconHand);
  // The context is taken away again, or later messages would still name this palette file and its
  // reason.
  view_->setContext({}, nullptr);
  return false;
}

// Each entry's handler keeps its own copy of the path and inner path, so it does not depend on the
// list read here. With no recent movies the menu is empty and disabled.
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
      // Disabled, not refilled: clearing the menu here would delete the action whose signal is
      // running. AfterOpen enables it again.
      recentMenu_->setEnabled(false);
    });
  }
  recentMenu_->setEnabled(!recent.isEmpty());
}

// The operation refers to choice and inner by reference, so it has to run before Open returns;
// keeping it for later would leave it with dead locals.
void ViewerWindow::OpenRecent(const QString& path, const QString& innerPath) {
  const OpenChoice choice{LocalName(path), LocalName(QFileInfo(path).fileName())};
  const std::string inner = LocalName(innerPath);
  Open(choice.path, choice.fileName,
       [&] { vexil::CMFileOpen(movie_.document(), *view_, choice, inner); });
}

void ViewerWindow::OpenPath(const QString& path) {
  const OpenChoice choice{LocalName(path), LocalName(QFileInfo(path).fileName())};
  // The vexil:: prefix is needed because the plain name would find this class's own CMFileOpen,
  // which takes no arguments and asks with a dialog.
  Open(choice.path, choice.fileName, [&] { vexil::CMFileOpen(movie_.document(), *view_, choice); });
}

void ViewerWindow::CMFileOpen() {
  const std::optional<OpenChoice> choice = openChooser_(this);
  if (!choice) return;
  Open(choice->path, choice->fileName,
       [&] { vexil::CMFileOpen(movie_.document(), *view_, choice); });
}

void ViewerWindow::CMFileSave() {
  view_->Show("Sory, This Function Not Available Now.", kAppCaption, MessageStyle::IconHand);
}

// Without a movie there is no name to derive, so "picture.bmp" in the last save folder is offered.
QString ViewerWindow::suggestedSavePath() const {
  const QString folder = LastSaveFolder();
  if (!movie_.loaded()) return QDir(folder).filePath(QStringLiteral("picture.bmp"));
  const std::string name = PictureName(movie_.ref(), ShownPosition(document()));
  return QDir(folder).filePath(FromLocal(name));
}

// Saves the shown picture in the format chosen by the typed extension or the filter, as a bitmap
// or otherwise as PNG. An empty choice or path ends it without a message.
void ViewerWindow::CMFileSaveAs() {
  if (!movie_.pictureShowable()) return;
  const std::optional<SaveChoice> choice = saveChooser_(this);
  if (!choice || choice->path.empty()) return;
  // The typed extension says which format, else the filter chosen; a name
  // without one gets the format's.
  const PictureFormat format = SaveFormatFor(choice->path, choice->filter);
  const std::string path = WithExtension(choice->path, format);
  ViewerDocument& doc = movie_.document();
  bool saved = false;
  if (format == PictureFormat::Bmp) {
    saved = SaveBitmap(doc, path);
  } else {
    ExportOptions options;
    options.format = PictureFormat::Png;
    // The picture's presence is tested first, so WritePicture is not called without one.
    saved = doc.PicturePresent() && WritePicture(doc, path, options).written;
  }
  // Folder and format are remembered after a successful save alone, so a failed one leaves the
  // earlier settings in place.
  if (saved) {
    QSettings settings;
    settings.setValue(Key(kLastSaveFolder), QFileInfo(FromLocal(path)).absolutePath());
    settings.setValue(Key(kLastSaveFormat),
                      format == PictureFormat::Png ? QStringLiteral("png") : QStringLiteral("bmp"));
    view_->Show("Bitmap Data saved", kAppCaption, MessageStyle::Ok);
    Notify(QStringLiteral("Saved %1.").arg(FromLocal(path)));
  } else {
    view_->Show("Cannot save bitmap", kAppCaption, MessageStyle::IconHand);
  }
}

void ViewerWindow::CMCopy() {
  const QImage image = view_->currentImage();
  // With no image the clipboard keeps what it had.
  if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
}

QString ViewerWindow::suggestedExportFolder() const {
  return SuggestedExportFolder(movie_);
}

void ViewerWindow::CMExportAll() {
  // An empty list stands for every position of the movie.
  ExportPositions({});
}

void ViewerWindow::CMExportSelected() {
  const std::vector<int> positions = selectedPositions();
  // The check is essential: passing an empty selection on would export the whole movie.
  if (!positions.empty()) ExportPositions(positions);
}

void ViewerWindow::ExportPositions(const std::vector<int>& positions) {
  RunExportCommand(this, movie_, exportDialogs_, positions, *view_,
                   [this](const QString& text) { Notify(text); });
}

void ViewerWindow::CMGoTo() {
  if (!movie_.loaded() || movie_.bitmapCount() <= 0) return;
  const std::optional<int> position =
      goToChooser_(this, movie_.pictureFacts(), movie_.bitmapCount());
  // The answer is checked against the count whatever the chooser gave: in a movie of 12 bitmaps, 0
  // to 11 are accepted.
  if (position && *position >= 0 && *position < movie_.bitmapCount()) {
    // The picture is hidden while the sheet is alone, so that mode has to end for the chosen
    // bitmap to be seen.
    if (sheetOnly_) setSheetOnly(false);
    ShowBitmap(*position);
  }
}

void ViewerWindow::CMShortcuts() {
  ShortcutsDialog dialog(*menuBar(), this);
  dialog.exec();
}

// Starts a drag of one position out of the window; without data for it, no drag begins.
void ViewerWindow::DragOut(int position) {
  std::unique_ptr<QMimeData> data = PictureDragData(movie_.ref(), position, dragFolder_.path());
  if (!data) return;
  // Not deleted here, as Qt disposes of the drag object when the drag is over. The drag in turn
  // takes ownership of the data released to it below.
  auto* drag = new QDrag(this);
  const QImage image = view_->currentImage();
  // The pointer carries a reduced picture: 640 x 480 becomes 64 x 48, and one that fits in 64 x 64
  // stays as it is.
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
  // source() is set when the drag began in this application. The test is repeated for moves and
  // for the drop because each of these events is accepted separately.
  if (event->source() != nullptr) return;
  if (!DroppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void ViewerWindow::dropEvent(QDropEvent* event) {
  if (event->source() != nullptr) return;
  event->acceptProposedAction();
  DropFiles(event->mimeData(), event->position().toPoint());
}

// Opens what was dropped on the picture area; a drop elsewhere in the window, or one without local
// files, does nothing. Of several files the last gives the path for Open, and with it the recent
// entry: dropping a, b and c gives c.
void ViewerWindow::DropFiles(const QMimeData* data, QPoint at) {
  FileDrop drop;
  drop.names = DroppedFiles(data);
  // The point arrives in window coordinates and is mapped into the viewport before the test.
  drop.inClientArea = view_->viewport()->rect().contains(view_->viewport()->mapFrom(this, at));
  const std::string path = drop.names.empty() ? std::string() : drop.names.back();
  if (!drop.inClientArea || path.empty()) return;
  Open(path, {}, [&] { WMDropFiles(movie_.document(), *view_, drop); });
}

// Zooms about the pointer when it is over the picture area. Otherwise, as when the command comes
// from a menu, the middle is kept in place.
void ViewerWindow::ZoomStep(bool in) {
  const QPoint pointer = view_->viewport()->mapFromGlobal(QCursor::pos());
  const QPoint anchor =
      view_->viewport()->rect().contains(pointer) ? pointer : view_->viewport()->rect().center();
  in ? view_->zoomInAt(anchor) : view_->zoomOutAt(anchor);
}

QString ViewerWindow::pixelText() const {
  return pixelLabel_->text();
}

// An empty pixel means that the pointer is not over the picture. The bounds are tested as well,
// because the image may have changed since the point was taken.
void ViewerWindow::ShowPixel(std::optional<QPoint> pixel) {
  const QImage image = pixel ? view_->currentImage() : QImage();
  if (!pixel || image.isNull() || !image.rect().contains(*pixel)) {
    pixelLabel_->clear();
    return;
  }
  const ViewerDocument& doc = document();
  // The index comes from the document's DIB and the colour from the view's image, so both have to
  // describe the same picture at the same coordinates.
  pixelLabel_->setText(
      PixelProbeText(*pixel, DibPaletteIndex(doc.hDibHeader.bytes(), doc.hDibBits.bytes(), *pixel),
                     image.pixel(*pixel)));
}

// Made at the first request and then kept, which is why RefreshColourTable has to allow for null.
// It is not modal, so pictures can be stepped while it is open and its colours follow.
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
  // This runs at each change of picture, so the lookups below are skipped while nobody sees the
  // table. After showing the window again, a call is needed to fill it.
  if (!colourTable_ || !colourTable_->isVisible()) return;
  // Only a picture of the open movie that is on screen has its colours shown.
  const std::optional<int> shown = movie_.shownPosition();
  if (!shown || !movie_.pictureShowable()) {
    colourTable_->setTable({}, {});
    return;
  }
  const BitmapFacts facts = movie_.factsOf(*shown);
  const QString name =
      QStringLiteral("%1 of %2").arg(PaletteWords(facts.palette), movie_.movieName());
  colourTable_->setTable(DibColourTable(document().hDibHeader.bytes()), name);
  colourTable_->setSuggestedFolder(LastSaveFolder());
  // Named as Export All names the movie's palette when it is one of them
  // (<movie>-palette-NNNN), else after the picture (<movie>-NNNN-palette).
  const std::vector<MoviePalette>& palettes = movie_.palettes();
  // A palette without a source is passed over, or it would match a picture whose palette name is
  // also empty.
  const auto same = std::ranges::find_if(palettes, [&](const MoviePalette& p) {
    return !p.source.empty() && p.source == facts.palette;
  });
  // For the stem "film" and shown position 7 the second form gives "film-0007-palette". The stem
  // and number go in through one arg call, so a "%2" within the stem stays as it is.
  colourTable_->setSuggestedName(
      same == palettes.end()
          ? QStringLiteral("%1-%2-palette")
                .arg(movie_.stem(), QStringLiteral("%1").arg(*shown, 4, 10, QLatin1Char('0')))
          : movie_.paletteFileName(static_cast<int>(same - palettes.begin())));
}

void ViewerWindow::ToggleFullScreen() {
  isFullScreen() ? showNormal() : showFullScreen();
  action(kCmFullScreen)->setChecked(isFullScreen());
}

// Offers the last accepted interval, or 3000 when none is stored. Cancelling neither starts the
// slideshow nor changes the stored value.
void ViewerWindow::StartSlideshow() {
  if (!movie_.loaded() || movie_.bitmapCount() <= 0) return;
  const int last = QSettings().value(Key(kSlideshowInterval), 3000).toInt();
  const std::optional<int> interval = intervalChooser_(this, last);
  if (!interval) return;
  QSettings().setValue(Key(kSlideshowInterval), *interval);
  slideshow_->start(*interval);
}

void ViewerWindow::showEvent(QShowEvent* event) {
  // The size and docks the person left, once, before the first showing.
  if (!layoutRestored_) {
    // Set before restoring, so that later showings keep the docks and size the person has arranged
    // since.
    layoutRestored_ = true;
    QSettings settings;
    if (settings.contains(kWindowGeometry))
      restoreGeometry(settings.value(kWindowGeometry).toByteArray());
    if (settings.contains(kWindowState)) {
      restoreState(settings.value(kWindowState).toByteArray());
      // A sheet that is hidden now but was shown before was hidden by the person, and AfterOpen
      // then leaves it so. If it was not shown before, the flag stays false and the first movie
      // opened brings it up.
      castHiddenByPerson_ = !castDock_->isVisible() && settings.value(kSheetShownBefore).toBool();
      castShownBefore_ = settings.value(kSheetShownBefore).toBool();
    }
  }
  QMainWindow::showEvent(event);
}

// Counterpart of the restoring in showEvent; both have to use the same three keys.
void ViewerWindow::SaveLayout() {
  QSettings settings;
  settings.setValue(kWindowGeometry, saveGeometry());
  settings.setValue(kWindowState, saveState());
  settings.setValue(kSheetShownBefore, castShownBefore_);
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
  // A window that is going away takes no more files, nor steps.
  setAcceptDrops(false);
  slideshow_->stop();
  // Saved before the window is hidden, while the docks are still as the person left them.
  SaveLayout();
  QMainWindow::closeEvent(event);
}

}  // namespace vexil::shell
