// The viewer: one main window on Qt's event loop. A file named on the
// command line (as the desktop entry passes it) is opened as if chosen in
// the Open dialog. The command line is read before any display is needed.
//
//   vexil [--position N] [--zoom FACTOR] [MOVIE]
#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>
#include <optional>

#include "bmp/temporary_files.h"
#include "shell/app_icon.h"
#include "shell/picture_view.h"
#include "shell/start_position.h"
#include "shell/viewer_window.h"
#include "vexil_version.h"

namespace {

struct StartOptions {
  QStringList movies;
  std::optional<QString> position;
  std::optional<QString> zoom;
};

// Reads the command line without a display, so that --help, --version and a
// mistyped option answer over ssh and in scripts: nothing when the program
// ends here, with its exit status in `status`.
std::optional<StartOptions> ReadCommandLine(int argc, char* argv[], int& status) {
  const QCoreApplication reader(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vexil"));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "View the bitmaps of Macromedia Director movies: Director 2 to 10 (Macintosh resource\n"
      "forks, Windows RIFF, RIFX/XFIR .dir .dxr .cst), compressed Shockwave (.dcr .cct .cxt),\n"
      "projectors (.exe, .app), bare or inside MacBinary, AppleSingle/AppleDouble, BinHex,\n"
      "StuffIt (with unar), HFS and ISO 9660 disk images and zip archives."));
  const QCommandLineOption help = parser.addHelpOption();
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
  if (!parser.parse(QCoreApplication::arguments())) {
    std::fprintf(stderr, "vexil: %s\nTry 'vexil --help' for the options.\n",
                 qPrintable(parser.errorText()));
    status = 2;
    return std::nullopt;
  }
  if (parser.isSet(help)) {
    std::fputs(qPrintable(parser.helpText()), stdout);
    status = 0;
    return std::nullopt;
  }
  if (parser.isSet(version)) {
    std::printf("vexil %s\n", vexil::kVersion);
    status = 0;
    return std::nullopt;
  }
  StartOptions options;
  options.movies = parser.positionalArguments();
  if (parser.isSet(position)) options.position = parser.value(position);
  if (parser.isSet(zoom)) options.zoom = parser.value(zoom);
  return options;
}

}  // namespace

int main(int argc, char* argv[]) {
  // A save cut short by SIGINT or SIGTERM leaves no temporary file behind.
  vexil::InstallTemporaryFileCleanup();
  int status = 0;
  const std::optional<StartOptions> options = ReadCommandLine(argc, argv, status);
  if (!options) return status;

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VexilView"));
  QApplication::setOrganizationName(QStringLiteral("Vexil"));
  // The desktop entry is vexil.desktop: task bars group the window under it.
  QGuiApplication::setDesktopFileName(QStringLiteral("vexil"));
  QApplication::setWindowIcon(vexil::shell::AppIcon());

  vexil::shell::ViewerWindow window;
  window.show();
  if (!options->movies.isEmpty()) window.OpenPath(options->movies.constFirst());
  if (options->zoom) window.view().setZoom(options->zoom->toDouble());
  if (options->position) {
    // Out of range it says so, on standard error and in the window, and the
    // movie stays open as without it.
    const QString problem = vexil::shell::ShowStartPosition(window, *options->position);
    if (!problem.isEmpty()) {
      std::fprintf(stderr, "vexil: %s\n", qPrintable(problem));
      window.Notify(problem);
    }
  }
  return QApplication::exec();
}
