// File > Export All and Export Selected as the window runs them: the dialog
// (which says how many are selected), the question about files already
// there, the engine under a progress dialog, and one box at the end that
// says what was written and offers to open the folder. The dialogs are
// injected, so that tests record them.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "document/message_sink.h"
#include "shell/export_all.h"
#include "shell/export_all_dialog.h"

class QWidget;

namespace vexil::shell {

class OpenMovie;
class PictureView;

struct ExportDialogs {
  // Given the folder offered and how many pictures are selected (0 for all).
  using Chooser = std::function<std::optional<ExportChoice>(QWidget* parent, const QString& folder,
                                                            int selected)>;
  using ReplaceAsker =
      std::function<ReplaceAnswer(QWidget* parent, int existing, int total, const QString& folder)>;
  // The summary in one box that offers the folder; true to open it.
  using FolderOffer =
      std::function<bool(QWidget* parent, const QString& summary, const QString& caption,
                         MessageStyle style, const QString& folder)>;
  using FolderOpener = std::function<void(const QString& folder)>;

  Chooser chooser = RunExportAllDialog;
  ReplaceAsker replaceAsker = AskReplace;
  FolderOffer folderOffer = OfferOpenFolder;
  FolderOpener folderOpener;
  ExportEngine engine = ExportWithLibrary;
};

// Where Export All starts: a folder named after the movie, under the
// pictures folder (or the folder the last export's went into).
QString SuggestedExportFolder(const OpenMovie& movie);

// Exports these positions of the open movie (all when empty). A run that
// wrote nothing is reported through the view's message box; `notify` puts
// the summary's first line on the status bar.
void RunExportCommand(QWidget* parent, OpenMovie& movie, const ExportDialogs& dialogs,
                      const std::vector<int>& positions, PictureView& view,
                      const std::function<void(const QString&)>& notify);

}  // namespace vexil::shell
