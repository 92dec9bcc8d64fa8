// The main window: builds the menus, docks and dialogs and routes the
// commands, keys, clicks, drops and size changes to the open movie
// (open_movie.h), which owns what is open. The panels are files of their own
// and follow the open movie by themselves.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMimeData>
#include <QPoint>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "document/bitmap_facts.h"
#include "document/viewer_document.h"
#include "shell/export_all.h"
#include "shell/export_all_dialog.h"
#include "shell/export_command.h"
#include "shell/message_presenter.h"
#include "shell/open_movie.h"
#include "shell/picture_view.h"
#include "shell/save_format.h"
#include "viewer/opening.h"

class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;

namespace vexil::shell {

class CastSheet;
class CastSheetModel;
class FactsPanel;
class PaletteSheet;
class PictureSheet;
class PaletteWindow;
class Slideshow;
class SoundPanel;
class SoundSheet;
class StatusLine;

// Commands of the shell's own, beside the menu_commands.h numbers.
enum ShellCommand : int {
  kCmNextPicture = 30001,
  kCmPreviousPicture,
  kCmFirstPicture,
  kCmLastPicture,
  kCmZoomIn,
  kCmZoomOut,
  kCmActualSize,
  kCmFitToWindow,
  kCmCopy,
  kCmExportAll,
  kCmOtherMoviePalette,
  kCmBackgroundWhite,
  kCmBackgroundGrey,
  kCmBackgroundCheckerboard,
  kCmGoTo,
  kCmSheetOnly,
  kCmExportSelected,
  kCmShortcuts,
  kCmClearRecent,
  kCmColourTable,
  kCmFullScreen,
  kCmSlideshow,
  kCmThumbnailsSmall,
  kCmThumbnailsMedium,
  kCmThumbnailsLarge,
};

class ViewerWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The Open and Save As dialogs; nothing when the user cancels.
  using OpenChooser = std::function<std::optional<OpenChoice>(QWidget* parent)>;
  using SaveChooser = std::function<std::optional<SaveChoice>(QWidget* parent)>;
  // Export All's dialog, questions and engine (export_command.h).
  using ExportChooser = ExportDialogs::Chooser;
  using ReplaceAsker = ExportDialogs::ReplaceAsker;
  using FolderOffer = ExportDialogs::FolderOffer;
  using FolderOpener = ExportDialogs::FolderOpener;
  // The slideshow's interval in milliseconds, from the one used last;
  // nothing when the person cancels.
  using IntervalChooser = std::function<std::optional<int>(QWidget* parent, int lastMs)>;
  // A palette of another movie: its file and the palette's ID.
  using OtherPaletteChooser = std::function<std::optional<PaletteOverride>(QWidget* parent)>;
  // View > Go To: the position (from 0) chosen among the movie's bitmaps,
  // given their facts.
  using GoToChooser = std::function<std::optional<int>(
      QWidget* parent, const std::vector<BitmapFacts>& facts, int bitmaps)>;

  explicit ViewerWindow(QWidget* parent = nullptr);
  ~ViewerWindow() override;

  OpenMovie& movie() { return movie_; }
  const ViewerDocument& document() const { return movie_.document(); }
  PictureView& view() { return *view_; }
  // The menu item of a command number (menu_commands.h, ShellCommand);
  // nullptr for none.
  QAction* action(int command) const;

  void setMessagePresenter(MessagePresenter presenter);
  void setOpenChooser(OpenChooser chooser) { openChooser_ = std::move(chooser); }
  void setSaveChooser(SaveChooser chooser) { saveChooser_ = std::move(chooser); }
  void setExportChooser(ExportChooser chooser) { exportDialogs_.chooser = std::move(chooser); }
  void setExportEngine(ExportEngine engine) { exportDialogs_.engine = std::move(engine); }
  void setOtherPaletteChooser(OtherPaletteChooser chooser) {
    otherPaletteChooser_ = std::move(chooser);
  }
  void setGoToChooser(GoToChooser chooser) { goToChooser_ = std::move(chooser); }
  void setReplaceAsker(ReplaceAsker asker) { exportDialogs_.replaceAsker = std::move(asker); }
  void setFolderOffer(FolderOffer offer) { exportDialogs_.folderOffer = std::move(offer); }
  void setFolderOpener(FolderOpener opener) { exportDialogs_.folderOpener = std::move(opener); }
  void setIntervalChooser(IntervalChooser chooser) { intervalChooser_ = std::move(chooser); }
  void setMovieChooser(PictureView::MovieChooser chooser) {
    view_->setMovieChooser(std::move(chooser));
  }

  // Opens a file as if the Open dialog had chosen it (a file named on the
  // command line by the desktop entry, File > Open Recent).
  void OpenPath(const QString& path);
  // Files dropped at a point of the window (window coordinates); only a
  // drop on the client area opens one.
  void DropFiles(const QMimeData* data, QPoint at);

  // Shows bitmap `position` with the same build as a step (the cast sheet).
  void ShowBitmap(int position);
  // The facts of the picture last built, as the facts panel shows them.
  BitmapFacts ShownFacts();
  // The name Save As offers: "<movie>-NNNN.bmp" in the folder last saved to.
  QString suggestedSavePath() const;
  // The palette entries of View > Palette, as they stand now.
  QMenu& paletteMenu() { return *paletteMenu_; }
  QMenu& recentMenu() { return *recentMenu_; }

  QDockWidget& castDock() { return *castDock_; }
  CastSheet& castSheet() { return *castSheet_; }
  PictureSheet& pictureSheet() { return *pictures_; }
  QListView& castList();
  CastSheetModel& castModel();
  QLineEdit& castFilterBox();
  // What the cast sheet lists: "Pictures", "Sounds" or "Palettes".
  QComboBox& castKindBox();
  SoundSheet& soundSheet();
  PaletteSheet& paletteSheet();
  QDockWidget& soundsDock() { return *soundsDock_; }
  SoundPanel& soundPanel() { return *soundPanel_; }
  QString factsText() const;
  QString statusText() const;
  // The bitmap positions selected in the cast sheet, increasing.
  std::vector<int> selectedPositions() const;
  // The sheet alone in the window, as thumbnail browsers show it.
  void setSheetOnly(bool only);
  bool sheetOnly() const { return sheetOnly_; }
  // Opens the movie of File > Open Recent: the file, and the movie inside
  // it chosen then.
  void OpenRecent(const QString& path, const QString& innerPath);
  // Tells the person something that is not a message box (the command
  // line's --position out of range): on the status bar for a while.
  void Notify(const QString& text);
  // What the status bar says of the pixel under the pointer.
  QString pixelText() const;
  PaletteWindow& colourTable();
  Slideshow& slideshow() { return *slideshow_; }
  // Where Export All starts: a folder named after the movie, under the
  // pictures folder (or the folder the last export's went into).
  QString suggestedExportFolder() const;
  // The right-button menus, built as they open (tests trigger their items).
  std::unique_ptr<QMenu> pictureMenu(int position);
  // `row` of the sounds listed, in the Sounds panel and the sheet alike.
  std::unique_ptr<QMenu> soundMenu(int row);
  std::unique_ptr<QMenu> paletteCellMenu();

 signals:
  // After every operation that may have replaced the picture (a step, a
  // choice in the cast sheet, a rebuild with another palette, an open).
  void stepped();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QAction* AddCommand(QMenu* menu, const QString& text, int command);
  void BuildMenus();
  void BuildFileMenu();
  void BuildViewMenu();
  void BuildPanels();
  void ApplyMenuStates();
  void Step(const std::function<void()>& operation);
  void Open(const std::string& path, const std::string& name,
            const std::function<void()>& operation);
  void AfterOpen(const QString& path);
  void StepOtherWay();
  void FillPaletteMenu();
  void FillRecentMenu();
  bool TakeOtherPalette(PaletteOverride& palette);
  void ShowChosenInSheet(int position);
  void CMGoTo();
  void CMExportSelected();
  // Export All for these positions only (all when empty).
  void ExportPositions(const std::vector<int>& positions);
  void CMShortcuts();
  void DragOut(int position);
  // View's zoom, colour table, full screen and slideshow items.
  void BuildLookCloserItems(QMenu* view);
  // Zooms one step about the pointer when it is over the picture, about the
  // middle of the view otherwise.
  void ZoomStep(bool in);
  void ShowPixel(std::optional<QPoint> pixel);
  void RefreshColourTable();
  void RefreshTitle();
  void ToggleFullScreen();
  void StartSlideshow();
  // The Sounds panel never takes more than a third of the window's height.
  void KeepSoundsModest();
  void SaveLayout();

  void CMFileOpen();
  void CMFileSave();
  void CMFileSaveAs();
  void CMCopy();
  void CMExportAll();
  void CMAbout();

  // Declared first, so that it goes last: the panels read it to the end.
  OpenMovie movie_;
  // Declared after the document it paints, so that it goes first.
  std::unique_ptr<PictureView> view_;
  std::map<int, QAction*> actions_;
  OpenChooser openChooser_;
  SaveChooser saveChooser_;
  ExportDialogs exportDialogs_;
  OtherPaletteChooser otherPaletteChooser_;
  IntervalChooser intervalChooser_;
  GoToChooser goToChooser_;
  PaletteWindow* colourTable_ = nullptr;
  Slideshow* slideshow_ = nullptr;
  QLabel* pixelLabel_ = nullptr;
  QMenu* paletteMenu_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QDockWidget* castDock_ = nullptr;
  CastSheet* castSheet_ = nullptr;
  PictureSheet* pictures_ = nullptr;
  QDockWidget* soundsDock_ = nullptr;
  SoundPanel* soundPanel_ = nullptr;
  QDockWidget* factsDock_ = nullptr;
  FactsPanel* factsPanel_ = nullptr;
  StatusLine* statusLine_ = nullptr;
  bool sheetOnly_ = false;
  bool factsWereShown_ = false;
  bool castHiddenByPerson_ = false;
  bool castShownBefore_ = false;
  bool layoutRestored_ = false;
  QTemporaryDir dragFolder_;
};

}  // namespace vexil::shell
