/*
 * Runs the window's dialogs and hands each answer back as a value, with an empty optional for a
 * cancelled one. The settings supply starting folders and the preferred save format; the only
 * write here is NoteSaveFolder, so a caller that wants the next save to start in the same place
 * must call it itself. RunSaveDialog does not consult LastSaveFolder either: its starting folder
 * comes from the path the caller suggests.
 */
#include "shell/window_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QSettings>

#include "shell/open_dialog.h"

namespace vexil::shell {

namespace {

// Converts to the 8-bit encoding Qt uses for file names on this system, so that non-ASCII names
// still match the ones on disk.
std::string LocalName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString Key(const char* key) {
  return QString::fromLatin1(key);
}

QString LastOpenFolder() {
  return QSettings().value(Key(kLastOpenFolder), QDir::currentPath()).toString();
}

}  // namespace

QString LastSaveFolder() {
  return QSettings().value(Key(kLastSaveFolder), QDir::homePath()).toString();
}

void NoteSaveFolder(const QString& folder) {
  QSettings().setValue(Key(kLastSaveFolder), folder);
}

std::optional<OpenChoice> RunMovieOpenDialog(QWidget* parent) {
  return RunOpenDialog(parent, QString(), LastOpenFolder());
}

std::optional<SaveChoice> RunSaveDialog(QWidget* parent, const QString& suggested, bool alpha) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const QString bmp = QString::fromLatin1(kBmpSaveFilter);
  const QString png = QString::fromLatin1(kPngSaveFilter);
  dialog.setNameFilters({bmp, png});
  // A picture with alpha is offered as PNG, which keeps it; BMP would not.
  const bool lastPng =
      alpha || QSettings().value(Key(kLastSaveFormat)).toString() == QStringLiteral("png");
  // Added before the overwrite question, so it asks about the real name.
  dialog.setDefaultSuffix(lastPng ? QStringLiteral("png") : QStringLiteral("bmp"));
  // Without a suggestion the dialog keeps its own starting folder and an empty name; only the
  // filter and the default suffix are preset.
  if (!suggested.isEmpty()) {
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    // Only the last extension is dropped: "cast.old.bmp" is offered as "cast.old.png" when PNG is
    // preferred.
    dialog.selectFile(QFileInfo(suggested).completeBaseName() +
                      (lastPng ? QStringLiteral(".png") : QStringLiteral(".bmp")));
  }
  dialog.selectNameFilter(lastPng ? png : bmp);
  // Choosing the other filter changes the extension of the name offered.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    // The lambda's references to locals hold because the dialog is itself local and exec() returns
    // before they go away.
    const QString suffix = filter == png ? QStringLiteral("png") : QStringLiteral("bmp");
    dialog.setDefaultSuffix(suffix);
    if (!suggested.isEmpty())
      dialog.selectFile(QFileInfo(suggested).completeBaseName() + QLatin1Char('.') + suffix);
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const PictureFormat filter =
      dialog.selectedNameFilter() == png ? PictureFormat::Png : PictureFormat::Bmp;
  return SaveChoice(LocalName(dialog.selectedFiles().constFirst()), filter);
}

std::optional<int> RunIntervalDialog(QWidget* parent, int lastMs) {
  bool ok = false;
  // One decimal is offered, so a stored 1234 ms appears as 1.2 and, accepted unchanged, comes back
  // as 1200.
  const double seconds =
      QInputDialog::getDouble(parent, QStringLiteral("Slideshow"),
                              QStringLiteral("Seconds between pictures (any key stops the show):"),
                              lastMs / 1000.0, 0.1, 3600, 1, &ok);
  if (!ok) return std::nullopt;
  // Adding 0.5 before the cast rounds to the nearest millisecond, so a product a hair under 2300
  // does not become 2299. The dialog's limits keep the result between 100 and 3600000.
  return static_cast<int>(seconds * 1000 + 0.5);
}

std::optional<PaletteOverride> RunOtherPaletteDialog(QWidget* parent) {
  const std::optional<OpenChoice> file =
      RunOpenDialog(parent, QStringLiteral("Palette From Another Movie"), LastOpenFolder());
  if (!file) return std::nullopt;
  bool ok = false;
  // The limits cover both the signed and the unsigned reading of a 16-bit ID; the number is passed
  // on as typed.
  const int id = QInputDialog::getInt(parent, QStringLiteral("Palette From Another Movie"),
                                      QStringLiteral("ID of the palette (CLUT) in that movie:"), 0,
                                      -32768, 65535, 1, &ok);
  if (!ok) return std::nullopt;
  PaletteOverride palette;
  palette.kind = PaletteOverride::Kind::OtherMovie;
  palette.clutId = id;
  palette.otherMovie = MovieSource(file->path);
  return palette;
}

}  // namespace vexil::shell
