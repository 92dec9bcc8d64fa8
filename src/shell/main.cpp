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
#include "shell/viewer_window.h"
#include "vexil_version.h"

namespace {

// --position counts from 1, as the status bar, the cast sheet and Go To do.
// Out of range it says so, on standard error and in the window, and the
// movie opens as without it.
void GoToStartPosition(vexil::shell::ViewerWindow& window, const QString& value) {
  bool number = false;
  const int position = value.toInt(&number);
  const int bitmaps = window.document().MovieLoaded() ? window.document().BitmapCount : 0;
  if (number && position >= 1 && position <= bitmaps) {
    window.ShowBitmap(position - 1);
    return;
  }
  const QString why =
      !window.document().MovieLoaded()
          ? QStringLiteral("--position %1: no movie is open").arg(value)
      : bitmaps <= 0
          ? QStringLiteral("--position %1: the movie has no bitmaps").arg(value)
          : QStringLiteral("--position %1 is out of range: the movie's bitmaps are 1 to %2")
                .arg(value)
                .arg(bitmaps);
  std::fprintf(stderr, "vexil: %s\n", qPrintable(why));
  window.Notify(why);
}

}  // namespace

int main(int argc, char* argv[]) {
  // A save cut short by SIGINT or SIGTERM leaves no temporary file behind.
  vexil::InstallTemporaryFileCleanup();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VexilView"));
  QApplication::setOrganizationName(QStringLiteral("Vexil"));
  // The desktop entry is vexil.desktop: task bars group the window under it.
  QGuiApplication::setDesktopFileName(QStringLiteral("vexil"));
  QApplication::setWindowIcon(vexil::shell::AppIcon());
  QApplication::setApplicationVersion(QString::fromLatin1(vexil::kVersion));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "View the bitmaps of Macromedia Director movies: Director 2 to 10 (Macintosh resource\n"
      "forks, Windows RIFF, RIFX/XFIR .dir .dxr .cst), compressed Shockwave (.dcr .cct .cxt),\n"
      "projectors (.exe, .app), bare or inside MacBinary, AppleSingle/AppleDouble, BinHex,\n"
      "StuffIt (with unar), HFS and ISO 9660 disk images and zip archives."));
  parser.addHelpOption();
  parser.addVersionOption();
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

  vexil::shell::ViewerWindow window;
  window.show();
  const QStringList movies = parser.positionalArguments();
  if (!movies.isEmpty()) window.OpenPath(movies.constFirst());
  if (parser.isSet(zoom)) window.view().setZoom(parser.value(zoom).toDouble());
  if (parser.isSet(position)) GoToStartPosition(window, parser.value(position));
  return QApplication::exec();
}
