// The main window: owns the document, routes the menu commands, clicks,
// drops and size changes to the document operations, and shows the About
// box and the results of saving.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMimeData>
#include <QPoint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "document/viewer_document.h"
#include "shell/message_presenter.h"
#include "shell/picture_view.h"
#include "viewer/opening.h"

namespace vexil::shell {

class ViewerWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The Open and Save As dialogs; nothing when the user cancels.
  using OpenChooser = std::function<std::optional<OpenChoice>(QWidget* parent)>;
  using SaveChooser = std::function<std::optional<std::string>(QWidget* parent)>;

  explicit ViewerWindow(QWidget* parent = nullptr);
  ~ViewerWindow() override;

  const ViewerDocument& document() const { return doc_; }
  PictureView& view() { return *view_; }
  // The menu item of a command number (menu_commands.h); nullptr for none.
  QAction* action(int command) const;

  void setMessagePresenter(MessagePresenter presenter);
  void setOpenChooser(OpenChooser chooser) { openChooser_ = std::move(chooser); }
  void setSaveChooser(SaveChooser chooser) { saveChooser_ = std::move(chooser); }

  // Opens a file as if the Open dialog had chosen it (a file named on the
  // command line by the desktop entry).
  void OpenPath(const QString& path);
  // Files dropped at a point of the window (window coordinates); only a
  // drop on the client area opens one.
  void DropFiles(const QMimeData* data, QPoint at);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QAction* AddCommand(QMenu* menu, const QString& text, int command);
  void BuildMenus();
  void ApplyMenuStates();
  // Runs an operation that may replace the picture.
  void Step(const std::function<void()>& operation);

  void CMFileOpen();
  void CMFileSave();
  void CMFileSaveAs();
  void CMAbout();

  ViewerDocument doc_;
  // Declared after the document it paints, so that it goes first.
  std::unique_ptr<PictureView> view_;
  std::map<int, QAction*> actions_;
  OpenChooser openChooser_;
  SaveChooser saveChooser_;
};

}  // namespace vexil::shell
