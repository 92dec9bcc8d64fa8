// The viewer: one main window on Qt's event loop. A file named on the
// command line (as the desktop entry passes it) is opened as if chosen in
// the Open dialog.
//
//   vexil [--position N] [--zoom FACTOR] [MOVIE]
#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>

#include "bmp/temporary_files.h"
#include "shell/app_icon.h"
#include "shell/picture_view.h"
#include "shell/viewer_window.h"

int main(int argc, char* argv[]) {
  // A save cut short by SIGINT or SIGTERM leaves no temporary file behind.
  vexil::InstallTemporaryFileCleanup();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VexilView"));
  QApplication::setOrganizationName(QStringLiteral("Vexil"));
  // The desktop entry is vexil.desktop: task bars group the window under it.
  QGuiApplication::setDesktopFileName(QStringLiteral("vexil"));
  QApplication::setWindowIcon(vexil::shell::AppIcon());

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("View the bitmaps of early Director movies."));
  parser.addHelpOption();
  const QCommandLineOption position(QStringLiteral("position"),
                                    QStringLiteral("Show bitmap N of the movie at once."),
                                    QStringLiteral("N"));
  const QCommandLineOption zoom(QStringLiteral("zoom"),
                                QStringLiteral("Start at this zoom factor (1 is actual size)."),
                                QStringLiteral("FACTOR"));
  parser.addOption(position);
  parser.addOption(zoom);
  parser.addPositionalArgument(QStringLiteral("movie"), QStringLiteral("The movie to open."));
  parser.process(app);

  vexil::shell::ViewerWindow window;
  window.show();
  const QStringList movies = parser.positionalArguments();
  if (!movies.isEmpty()) window.OpenPath(movies.constFirst());
  if (parser.isSet(zoom)) window.view().setZoom(parser.value(zoom).toDouble());
  if (parser.isSet(position)) window.ShowBitmap(parser.value(position).toInt());
  return QApplication::exec();
}
