#include "shell/viewer_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include "bmp/save_bitmap.h"
#include "shell/about_dialog.h"
#include "shell/app_icon.h"
#include "viewer/menu_commands.h"
#include "viewer/stepping.h"

namespace vexil::shell {

namespace {

std::string LocalName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

std::optional<OpenChoice> RunOpenDialog(QWidget* parent) {
  QStringList filters;
  for (const std::string& filter : OpenDialogFilters()) filters << QString::fromStdString(filter);
  const QString path =
      QFileDialog::getOpenFileName(parent, QString(), QDir::currentPath(), filters.join(";;"));
  if (path.isEmpty()) return std::nullopt;
  return OpenChoice{LocalName(path), LocalName(QFileInfo(path).fileName())};
}

std::optional<std::string> RunSaveDialog(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("Bitmap Files(*.BMP) (*.bmp)"));
  // Added before the overwrite question, so it asks about the real name.
  dialog.setDefaultSuffix(QStringLiteral("bmp"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return LocalName(dialog.selectedFiles().constFirst());
}

// Local files of a drop, in the order given.
std::vector<std::string> DroppedFiles(const QMimeData* data) {
  std::vector<std::string> names;
  if (!data || !data->hasUrls()) return names;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) names.push_back(LocalName(url.toLocalFile()));
  return names;
}

}  // namespace

ViewerWindow::ViewerWindow(QWidget* parent)
    : QMainWindow(parent),
      view_(std::make_unique<PictureView>(doc_, this)),
      openChooser_(RunOpenDialog),
      saveChooser_(RunSaveDialog) {
  setWindowTitle(QStringLiteral("VexilView"));
  setWindowIcon(AppIcon());
  setCentralWidget(view_.get());
  BuildMenus();
  connect(view_.get(), &PictureView::leftButtonPressed, this,
          [this] { Step([this] { WMLButtonDown(doc_, *view_); }); });
  connect(view_.get(), &PictureView::resized, this, [this] { WMSize(doc_, *view_); });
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

void ViewerWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  AddCommand(file, QStringLiteral("&New"), kCmFileNew);
  connect(AddCommand(file, QStringLiteral("&Open..."), kCmFileOpen), &QAction::triggered, this,
          &ViewerWindow::CMFileOpen);
  connect(AddCommand(file, QStringLiteral("&Save"), kCmFileSave), &QAction::triggered, this,
          &ViewerWindow::CMFileSave);
  connect(AddCommand(file, QStringLiteral("Save &As..."), kCmFileSaveAs), &QAction::triggered, this,
          &ViewerWindow::CMFileSaveAs);
  file->addSeparator();
  connect(AddCommand(file, QStringLiteral("E&xit"), kCmExit), &QAction::triggered, this,
          &QWidget::close);

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  QAction* forward = AddCommand(view, QStringLiteral("&Forward"), kCmForward);
  QAction* backward = AddCommand(view, QStringLiteral("&Backward"), kCmBackward);
  forward->setCheckable(true);
  backward->setCheckable(true);
  connect(forward, &QAction::triggered, this, [this] { CMForward(doc_); });
  connect(backward, &QAction::triggered, this, [this] { CMBackward(doc_); });

  // Added last, so it stays at the end of the bar.
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  connect(AddCommand(help, QStringLiteral("&About..."), kCmAbout), &QAction::triggered, this,
          &ViewerWindow::CMAbout);

  for (QMenu* menu : {file, view, help})
    connect(menu, &QMenu::aboutToShow, this, &ViewerWindow::ApplyMenuStates);
}

void ViewerWindow::ApplyMenuStates() {
  const MenuStates states = WMInitMenuPopup(doc_);
  action(kCmFileNew)->setEnabled(states.fileNew == MenuEnable::Enabled);
  action(kCmFileSave)->setEnabled(states.fileSave == MenuEnable::Enabled);
  action(kCmFileSaveAs)->setEnabled(states.fileSaveAs == MenuEnable::Enabled);
  action(kCmForward)->setChecked(states.forward == MenuCheck::Checked);
  action(kCmBackward)->setChecked(states.backward == MenuCheck::Checked);
}

void ViewerWindow::Step(const std::function<void()>& operation) {
  // Forgotten before as well, in case a message box inside the operation
  // lets a paint see half-built blocks.
  view_->ForgetPicture();
  operation();
  view_->ForgetPicture();
}

void ViewerWindow::OpenPath(const QString& path) {
  const OpenChoice choice{LocalName(path), LocalName(QFileInfo(path).fileName())};
  Step([&] { vexil::CMFileOpen(doc_, *view_, choice); });
}

void ViewerWindow::CMFileOpen() {
  const std::optional<OpenChoice> choice = openChooser_(this);
  Step([&] { vexil::CMFileOpen(doc_, *view_, choice); });
}

void ViewerWindow::CMFileSave() {
  view_->Show("Sory, This Function Not Available Now.", kAppCaption, MessageStyle::IconHand);
}

void ViewerWindow::CMFileSaveAs() {
  std::optional<std::string> path = saveChooser_(this);
  if (!path || path->empty()) return;
  // A dialog that did not add the default extension still gets it.
  if (QFileInfo(QFile::decodeName(QByteArray::fromStdString(*path))).suffix().isEmpty())
    *path += ".bmp";
  if (SaveBitmap(doc_, *path))
    view_->Show("Bitmap Data saved", kAppCaption, MessageStyle::Ok);
  else
    view_->Show("Cannot save bitmap", kAppCaption, MessageStyle::IconHand);
}

void ViewerWindow::CMAbout() {
  AboutDialog about(this);
  about.exec();
}

void ViewerWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void ViewerWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (!DroppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void ViewerWindow::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  DropFiles(event->mimeData(), event->position().toPoint());
}

void ViewerWindow::DropFiles(const QMimeData* data, QPoint at) {
  FileDrop drop;
  drop.names = DroppedFiles(data);
  drop.inClientArea = view_->viewport()->rect().contains(view_->viewport()->mapFrom(this, at));
  Step([&] { WMDropFiles(doc_, *view_, drop); });
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
  // A window that is going away takes no more files.
  setAcceptDrops(false);
  QMainWindow::closeEvent(event);
}

}  // namespace vexil::shell
