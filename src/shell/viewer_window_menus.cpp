// The window's menus: the menu bar's items and the right-button menus of
// the picture, the thumbnails, the sounds and the palettes. Each item only
// routes to a command of the window or of the open movie.
#include <QActionGroup>
#include <QDockWidget>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <algorithm>
#include <tuple>

#include "shell/cast_sheet.h"
#include "shell/palette_sheet.h"
#include "shell/palette_window.h"
#include "shell/picture_sheet.h"
#include "shell/sound_player.h"
#include "shell/sound_saving.h"
#include "shell/viewer_window.h"
#include "shell/window_dialogs.h"
#include "viewer/menu_commands.h"
#include "viewer/stepping.h"

namespace vexil::shell {

// Needs the docks, the picture view and the thumbnail sheet to exist already: BuildViewMenu takes
// the docks' toggle actions and reads the current thumbnail edge, so the panels have to be built
// before this runs.
void ViewerWindow::BuildMenus() {
  BuildFileMenu();
  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  QAction* copy = AddCommand(edit, QStringLiteral("&Copy"), kCmCopy);
  copy->setShortcut(QKeySequence::Copy);
  connect(copy, &QAction::triggered, this, &ViewerWindow::CMCopy);
  BuildViewMenu();

  // Added last, so it stays at the end of the bar.
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  QAction* shortcuts = AddCommand(help, QStringLiteral("&Keyboard Shortcuts"), kCmShortcuts);
  shortcuts->setShortcut(QKeySequence(Qt::Key_F1));
  connect(shortcuts, &QAction::triggered, this, &ViewerWindow::CMShortcuts);
  QAction* about = AddCommand(help, QStringLiteral("&About..."), kCmAbout);
  connect(about, &QAction::triggered, this, &ViewerWindow::CMAbout);

  // Runs after the last addMenu on the bar, as a menu added later would open without
  // ApplyMenuStates. Only the bar's direct children are taken; submenus are children of their own
  // menus, and Open Recent and Palette have fill slots of their own.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
    connect(menu, &QMenu::aboutToShow, this, &ViewerWindow::ApplyMenuStates);
}

void ViewerWindow::BuildFileMenu() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  AddCommand(file, QStringLiteral("&New"), kCmFileNew);
  QAction* open = AddCommand(file, QStringLiteral("&Open..."), kCmFileOpen);
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, &ViewerWindow::CMFileOpen);
  recentMenu_ = file->addMenu(QStringLiteral("Open &Recent"));
  connect(recentMenu_, &QMenu::aboutToShow, this, &ViewerWindow::FillRecentMenu);
  // Filled once now so that the submenu has its items before it is first opened; the connection
  // above fills it again at each opening, so the list is current by then.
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
  // Leaves through QWidget::close, so closeEvent runs just as it does for the window frame's close
  // button.
  connect(exit, &QAction::triggered, this, &QWidget::close);
}

void ViewerWindow::BuildViewMenu() {
  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  QAction* forward = AddCommand(view, QStringLiteral("&Forward"), kCmForward);
  QAction* backward = AddCommand(view, QStringLiteral("&Backward"), kCmBackward);
  forward->setCheckable(true);
  backward->setCheckable(true);
  // The document is asked for when the item is triggered, not captured here. The two items are in
  // no QActionGroup, so a click toggles only its own tick, and they go to the document directly
  // rather than through Step.
  connect(forward, &QAction::triggered, this, [this] { CMForward(movie_.document()); });
  connect(backward, &QAction::triggered, this, [this] { CMBackward(movie_.document()); });
  view->addSeparator();
  // The first key of the list is the one the menu shows beside the text, so Next Picture shows
  // Space. A key may stand in one list only: Qt treats a shortcut shared by two enabled actions of
  // the window as ambiguous and triggers neither. The helper captures by reference, so it must not
  // be kept beyond this function.
  const auto keyed = [&](const QString& text, int command, QList<QKeySequence> keys) {
    QAction* item = AddCommand(view, text, command);
    item->setShortcuts(keys);
    item->setShortcutContext(Qt::WindowShortcut);
    return item;
  };
  // Qt matches a key together with its modifiers, and the keypad's Enter arrives with
  // KeypadModifier, so it is listed with and without it beside the main Return key.
  connect(
      keyed(QStringLiteral("&Next Picture"), kCmNextPicture,
            {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter,
             QKeySequence(Qt::KeypadModifier | Qt::Key_Enter), Qt::Key_Right, Qt::Key_PageDown}),
      &QAction::triggered, this,
      [this] { Step([this] { WMLButtonDown(movie_.document(), *view_); }); });
  connect(keyed(QStringLiteral("&Previous Picture"), kCmPreviousPicture,
                {Qt::Key_Left, Qt::Key_PageUp, Qt::Key_Backspace}),
          &QAction::triggered, this, &ViewerWindow::StepOtherWay);
  connect(keyed(QStringLiteral("F&irst Picture"), kCmFirstPicture, {Qt::Key_Home}),
          &QAction::triggered, this, [this] { ShowBitmap(0); });
  // Positions count from 0, so with 5 bitmaps this shows position 4. The count is read at the key
  // press, and so is that of the movie open then.
  connect(keyed(QStringLiteral("&Last Picture"), kCmLastPicture, {Qt::Key_End}),
          &QAction::triggered, this, [this] { ShowBitmap(document().BitmapCount - 1); });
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
      &QAction::triggered, this, [this] { view_->setZoom(1); });
  connect(
      keyed(QStringLiteral("Fit to &Window"), kCmFitToWindow, {QKeySequence(Qt::CTRL | Qt::Key_9)}),
      &QAction::triggered, this, [this] { view_->fitToWindow(); });
  QMenu* background = view->addMenu(QStringLiteral("Back&ground"));
  auto* backgrounds = new QActionGroup(this);
  for (const auto& [text, command, kind] :
       {std::tuple{QStringLiteral("&White"), kCmBackgroundWhite, PictureView::Background::White},
        std::tuple{QStringLiteral("&Grey"), kCmBackgroundGrey, PictureView::Background::Grey},
        std::tuple{QStringLiteral("&Checkerboard"), kCmBackgroundCheckerboard,
                   PictureView::Background::Checkerboard}}) {
    QAction* item = AddCommand(background, text, command);
    item->setCheckable(true);
    // setChecked does not emit triggered, so this tick sets nothing in the view or the thumbnails.
    // It has to agree with the background both start with.
    item->setChecked(kind == PictureView::Background::White);
    backgrounds->addAction(item);
    // The kind is captured by copy because the loop variables refer into a temporary list that is
    // gone after the loop. The picture and the thumbnails are set together so that they keep the
    // same background.
    connect(item, &QAction::triggered, this, [this, kind] {
      view_->setBackground(kind);
      pictures_->setBackground(kind);
    });
  }
  paletteMenu_ = view->addMenu(QStringLiteral("&Palette"));
  connect(paletteMenu_, &QMenu::aboutToShow, this, &ViewerWindow::FillPaletteMenu);
  FillPaletteMenu();
  BuildLookCloserItems(view);
  view->addSeparator();
  // The dock's own action, whose tick follows the dock even when it is closed by its title bar. It
  // has no command number. Qt resets its text when the dock's window title changes, so a title set
  // after this would replace the menu text.
  QAction* castToggle = castDock_->toggleViewAction();
  castToggle->setText(QStringLiteral("&Cast Sheet"));
  view->addAction(castToggle);
  QMenu* sizes = view->addMenu(QStringLiteral("Thumbnail Si&ze"));
  auto* sizeGroup = new QActionGroup(this);
  for (const auto& [text, command, edge] :
       {std::tuple{QStringLiteral("&Small"), kCmThumbnailsSmall, PictureSheet::kThumbnailEdges[0]},
        std::tuple{QStringLiteral("&Medium"), kCmThumbnailsMedium,
                   PictureSheet::kThumbnailEdges[1]},
        std::tuple{QStringLiteral("&Large"), kCmThumbnailsLarge,
                   PictureSheet::kThumbnailEdges[2]}}) {
    QAction* item = AddCommand(sizes, text, command);
    item->setCheckable(true);
    // The first tick comes from the sheet's present edge, and later ones from its signal. An edge
    // that is none of the three leaves them all without a tick.
    item->setChecked(edge == pictures_->thumbnailEdge());
    sizeGroup->addAction(item);
    connect(item, &QAction::triggered, this, [this, edge] { pictures_->setThumbnailEdge(edge); });
    // Ctrl and the wheel over the sheet change it too.
    connect(pictures_, &PictureSheet::thumbnailEdgeChanged, item,
            [item, edge](int now) { item->setChecked(now == edge); });
  }
  QAction* sheetOnly = AddCommand(view, QStringLiteral("Cast Sheet &Only"), kCmSheetOnly);
  sheetOnly->setCheckable(true);
  sheetOnly->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  // Qt flips the tick before it emits triggered, so setSheetOnly receives the new state: true when
  // the item has just been ticked.
  connect(sheetOnly, &QAction::triggered, this, &ViewerWindow::setSheetOnly);
  QAction* factsToggle = factsDock_->toggleViewAction();
  factsToggle->setText(QStringLiteral("Picture &Facts"));
  view->addAction(factsToggle);
  QAction* soundsToggle = soundsDock_->toggleViewAction();
  soundsToggle->setText(QStringLiteral("&Sounds"));
  view->addAction(soundsToggle);
}

void ViewerWindow::BuildLookCloserItems(QMenu* view) {
  QAction* table = AddCommand(view, QStringLiteral("Colour &Table..."), kCmColourTable);
  connect(table, &QAction::triggered, this, [this] {
    // show does nothing for a table that is already open, so raise is what brings it out from
    // behind other windows.
    colourTable().show();
    colourTable().raise();
    RefreshColourTable();
  });
  QAction* fullScreen = AddCommand(view, QStringLiteral("F&ull Screen"), kCmFullScreen);
  fullScreen->setCheckable(true);
  fullScreen->setShortcut(QKeySequence(Qt::Key_F11));
  fullScreen->setShortcutContext(Qt::WindowShortcut);
  // The slot takes no argument and so does not get the item's tick: it is a flip, shared with
  // Escape below.
  connect(fullScreen, &QAction::triggered, this, &ViewerWindow::ToggleFullScreen);
  // Escape is what people press first to leave a full-screen picture; it does
  // nothing otherwise.
  auto* leaveFullScreen = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  leaveFullScreen->setContext(Qt::WindowShortcut);
  connect(leaveFullScreen, &QShortcut::activated, this, [this] {
    // The shortcut stays active outside full screen, and ToggleFullScreen works both ways, so
    // without this test Escape would also enter full screen.
    if (isFullScreen()) ToggleFullScreen();
  });
  connect(AddCommand(view, QStringLiteral("Sli&deshow..."), kCmSlideshow), &QAction::triggered,
          this, &ViewerWindow::StartSlideshow);
}

// The caller owns the menu and has to keep it until the chosen item has run; the items and their
// connections go with it. The window is also its Qt parent, and deleting the menu first takes it
// off the parent's list.
std::unique_ptr<QMenu> ViewerWindow::pictureMenu(int position) {
  auto menu = std::make_unique<QMenu>(this);
  // Save As and Copy work on the picture on screen: a thumbnail's is shown
  // first.
  const auto shown = [this, position] {
    if (movie_.shownPosition() != position) ShowBitmap(position);
    // Asked again because ShowBitmap may not have brought the picture up. With picture 4 on screen
    // and the menu opened on 9, a failure leaves Save As and Copy undone instead of applying them
    // to 4.
    return movie_.shownPosition() == position;
  };
  // The copy capture takes the local lambda along with its position, so the item still works after
  // this function has returned.
  connect(menu->addAction(QStringLiteral("Save &As...")), &QAction::triggered, this, [=, this] {
    if (shown()) CMFileSaveAs();
  });
  connect(menu->addAction(QStringLiteral("&Copy")), &QAction::triggered, this, [=, this] {
    if (shown()) CMCopy();
  });
  // The selection when the picture is one of it, else the picture alone.
  QAction* exportSelected = menu->addAction(QStringLiteral("&Export Selected..."));
  std::vector<int> selected = selectedPositions();
  // The binary search relies on selectedPositions being in increasing order. With 2, 5 and 9
  // selected, the menu on 5 exports all three and the menu on 7 exports 7 alone. The list is never
  // empty here, which matters because ExportPositions takes an empty one to mean every picture.
  if (!std::ranges::binary_search(selected, position)) selected = {position};
  connect(exportSelected, &QAction::triggered, this,
          [this, selected] { ExportPositions(selected); });
  // Unlike Save As and Copy, this ignores whether the picture could be shown, and opens the panel
  // either way.
  connect(menu->addAction(QStringLiteral("Picture &Facts")), &QAction::triggered, this, [=, this] {
    shown();
    factsDock_->show();
    factsDock_->raise();
  });
  connect(menu->addAction(QStringLiteral("&Go To in Sheet")), &QAction::triggered, this,
          [this, position] {
            // The dock is shown and the sheet turned to Pictures before the row is chosen, and
            // focus comes last, since a list that is still hidden cannot take the keyboard at
            // once.
            castDock_->show();
            castSheet_->showKind(QStringLiteral("Pictures"));
            castList().setCurrentIndex(castList().model()->index(position, 0));
            pictures_->scrollToCurrent();
            castList().setFocus();
          });
  return menu;
}

std::unique_ptr<QMenu> ViewerWindow::soundMenu(int row) {
  auto menu = std::make_unique<QMenu>(this);
  const std::vector<SoundMember>& members = movie_.sounds().members;
  // A row outside the list, such as a click below the last sound or a movie without sounds, gives
  // an empty menu, not a null one.
  if (row < 0 || row >= static_cast<int>(members.size())) return menu;
  // Copied, and captured by copy below, because the list belongs to the open movie and may be
  // replaced before an item is triggered.
  const SoundMember member = members[static_cast<std::size_t>(row)];
  QAction* play = menu->addAction(QStringLiteral("&Play"));
  play->setEnabled(movie_.player().canPlay());
  connect(play, &QAction::triggered, this, [this, member] { movie_.player().Play(member); });
  connect(menu->addAction(QStringLiteral("Save As &WAV...")), &QAction::triggered, this,
          [this, member, row] {
            // The folder and the file name are worked out when the item is triggered, so the
            // dialog starts in the folder last saved to by then.
            SaveSoundWithDialog(this, member,
                                QDir(LastSaveFolder()).filePath(movie_.soundFileName(row)));
          });
  return menu;
}

// Takes no row, unlike the picture and sound menus: which palette is saved depends on the palette
// sheet's state when the item is triggered, not when the menu was built.
std::unique_ptr<QMenu> ViewerWindow::paletteCellMenu() {
  auto menu = std::make_unique<QMenu>(this);
  connect(menu->addAction(QStringLiteral("Save &As...")), &QAction::triggered, this, [this] {
    PaletteSheet& sheet = paletteSheet();
    sheet.ShowColours();
    sheet.colours().saveAs();
  });
  return menu;
}

}  // namespace vexil::shell
