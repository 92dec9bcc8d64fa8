// The viewer: one main window on Qt's event loop. A file named on the
// command line (as the desktop entry passes it) is opened as if chosen in
// the Open dialog.
//
//   vexil [--position N] [--zoom FACTOR] [MOVIE]
#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

#include "bmp/temporary_files.h"
#include "shell/app_icon.h"
#include "shell/picture_view.h"
#include "shell/start_position.h"
#include "shell/viewer_window.h"
#include "vexil_version.h"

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
  parser.setApplicationDescription(QStringLiteral(
      "View the bitmaps of Macromedia Director movies: Director 2 to 10 (Macintosh resource\n"
      "forks, Windows RIFF, RIFX/XFIR .dir .dxr .cst), compressed Shockwave (.dcr .cct .cxt),\n"
      "projectors (.exe, .app), bare or inside MacBinary, AppleSingle/AppleDouble, BinHex,\n"
      "StuffIt (with unar), HFS and ISO 9660 disk images and zip archives."));
  parser.addHelpOption();
  // Printed as vexil-export prints it, under the program's own name.
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Print the version and end."));
  parser.addOption(version);
  const QCommandLineOption position(
      QStringLiteral("position"),
      QStringLiteral("Show bitmap N of the movie at once, counted from 1."), QStringLiteral("N"));
  const QCommandLineOption zoom(QStringLiteral("zoom"),
                                QStringLiteral("Start at this zoom factor (1 is actual size)."),
                                QStringLiteral("FACTOR"));
  parser.addOption(position);
  parser.addOption(zoom);
  parser.addPositionalArgument(QStringLiteral("movie"), QStringLiteral("The movie to open."));
  parser.process(app);
  if (parser.isSet(version)) {
    std::printf("vexil %s\n", vexil::kVersion);
    return 0;
  }

  vexil::shell::ViewerWindow window;
  window.show();
  const QStringList movies = parser.positionalArguments();
  if (!movies.isEmpty()) window.OpenPath(movies.constFirst());
  if (parser.isSet(zoom)) window.view().setZoom(parser.value(zoom).toDouble());
  if (parser.isSet(position)) {
    // Out of range it says so, on standard error and in the window, and the
    // movie stays open as without it.
    const QString problem = vexil::shell::ShowStartPosition(window, parser.value(position));
    if (!problem.isEmpty()) {
      std::fprintf(stderr, "vexil: %s\n", qPrintable(problem));
      window.Notify(problem);
    }
  }
  return QApplication::exec();
}
