/*
 * Carries out one export from the choice of settings to the final message. RunExportCommand takes
 * the answers from the injected dialogs, turns them into an ExportJob, checks the planned files
 * against the disk and passes the job to the engine behind the progress dialog. The folder chosen
 * is stored in QSettings, from which SuggestedExportFolder builds the next suggestion. Paths go to
 * the engine as encoded bytes and come back through FromLocal for display.
 */
#include "shell/export_command.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <filesystem>

#include "shell/open_movie.h"
#include "shell/picture_view.h"
#include "shell/window_dialogs.h"

namespace vexil::shell {

namespace {

QString Key(const char* key) {
  return QString::fromLatin1(key);
}

// The reverse of the QFile::encodeName call below; both must use the same encoding, or folder
// names with non-ASCII letters would show wrongly.
QString FromLocal(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

}  // namespace

// With /home/me/art stored as base and a movie stem of "intro" the result is /home/me/art/intro.
// Before a first export the base is the system's pictures folder.
QString SuggestedExportFolder(const OpenMovie& movie) {
  const QString base =
      QSettings()
          .value(Key(kLastExportBase),
                 QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
          .toString();
  return QDir(base).filePath(movie.stem());
}

void RunExportCommand(QWidget* parent, OpenMovie& movie, const ExportDialogs& dialogs,
                      const std::vector<int>& positions, PictureView& view,
                      const std::function<void(const QString&)>& notify) {
  if (!movie.loaded()) return;
  // The count of positions doubles as the mode: 0 makes the chooser an Export All.
  const std::optional<ExportChoice> choice =
      dialogs.chooser(parent, SuggestedExportFolder(movie), static_cast<int>(positions.size()));
  if (!choice) return;
  QSettings settings;
  settings.setValue(Key(kLastExportFolder), choice->folder);
  // The next movie's folder goes beside this one.
  settings.setValue(Key(kLastExportBase), QFileInfo(choice->folder).absolutePath());
  ExportJob job{movie.ref(), QFile::encodeName(choice->folder).toStdString(), choice->format,
                movie.bitmapCount()};
  job.kinds = choice->kinds;
  // Without a chosen palette, the one that movie.ref() brought along stands.
  if (choice->palette) job.movie.palette = *choice->palette;
  job.transparency = choice->transparency;
  job.names = choice->names;
  // Export Selected: those positions alone, under the names Export All gives
  // them.
  job.positions = positions;
  // Replaces the count of the whole movie, since the progress dialog takes its first maximum from
  // it: 3 selected out of 40 gives 3.
  if (!positions.empty()) job.pictures = static_cast<int>(positions.size());

  const PlannedFiles planned = PlannedFilesOf(job);
  const auto existing = std::ranges::count_if(planned.files, [](const std::filesystem::path& file) {
    std::error_code ec;
    // The overload with an error code does not throw; a file whose state cannot be read counts as
    // absent.
    return std::filesystem::exists(file, ec);
  });
  if (existing > 0) {
    switch (dialogs.replaceAsker(parent, static_cast<int>(existing),
                                 static_cast<int>(planned.files.size()),
                                 FromLocal(planned.folder.string()))) {
      case ReplaceAnswer::Cancel:
        // Ends before the engine has started; the folder stored above stays remembered.
        return;
      case ReplaceAnswer::Keep:
        job.keepExisting = true;
        break;
      case ReplaceAnswer::Replace:
        break;
    }
  }
  const ExportReport report = RunExportWithProgress(parent, dialogs.engine, job);
  const char* caption = positions.empty() ? "Export All" : "Export Selected";
  const ExportSummary& summary = report.summary;
  // Kept pictures count as a result: a run with Keep that found its pictures in place ends with
  // the folder offer, not with the message for a run that wrote nothing.
  const bool wrote = summary.picturesWritten > 0 || summary.picturesKept > 0 ||
                     summary.soundsWritten > 0 || summary.palettesWritten > 0 ||
                     summary.membersWritten > 0;
  const std::string text = SummaryText(report);
  if (!wrote) {
    view.Show(text, caption, MessageStyle::IconHand);
    return;
  }
  // One box: what was written, and the folder to open.
  const QString said = QString::fromStdString(text);
  // The status bar gets the first line; the box below shows the whole text.
  notify(said.section(QLatin1Char('\n'), 0, 0));
  const QString folder = FromLocal(report.folder.string());
  // The box appears even without an opener. The test after it matters because folderOpener is
  // empty by default, and calling an empty std::function throws.
  if (dialogs.folderOffer(parent, said, QString::fromLatin1(caption),
                          SomethingFailed(report) ? MessageStyle::IconHand : MessageStyle::Ok,
                          folder) &&
      dialogs.folderOpener)
    dialogs.folderOpener(folder);
}

}  // namespace vexil::shell
