// The viewer: one main window on Qt's event loop. A file named on the
// command line (as the desktop entry passes it) is opened as if chosen in
// the Open dialog.
#include <QApplication>
#include <QStringList>

#include "shell/app_icon.h"
#include "shell/viewer_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VexilView"));
  QApplication::setOrganizationName(QStringLiteral("Vexil"));
  // The desktop entry is vexil.desktop: task bars group the window under it.
  QGuiApplication::setDesktopFileName(QStringLiteral("vexil"));
  QApplication::setWindowIcon(vexil::shell::AppIcon());

  vexil::shell::ViewerWindow window;
  window.show();
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) window.OpenPath(arguments.at(1));
  return QApplication::exec();
}
