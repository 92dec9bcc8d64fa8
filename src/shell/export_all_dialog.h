// The dialogs of File > Export All: where, in which form, with which
// palette, transparency and names, then a cancellable progress dialog while
// the engine runs on a worker thread. The choices are remembered for the
// next time.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <string>

#include "document/message_sink.h"
#include "shell/export_all.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vexil::shell {

struct ExportChoice {
  QString folder;
  PictureFormat format = PictureFormat::Bmp;
  // Nothing: the palette the view shows (View > Palette).
  std::optional<PaletteOverride> palette = {};
  std::optional<Transparency> transparency = {};  // PNG only
  std::string names = {};                         // file-name template; empty: the usual names
  ExportKinds kinds = {};
};

class ExportAllDialog : public QDialog {
  Q_OBJECT

 public:
  // Starts with the choices made last time (the folder excepted, which is
  // the one given).
  // `selected` pictures for Export Selected, which the title names; 0 for
  // Export All.
  ExportAllDialog(const QString& folder, QWidget* parent, int selected = 0);
  // The choice as the fields stand; nothing, with the reason, when a field
  // cannot be read.
  std::optional<ExportChoice> choice(QString& error) const;
  // Keeps the fields for the next dialog.
  void Remember() const;

  QLineEdit& folderField() { return *folder_; }
  QComboBox& formatField() { return *format_; }
  QComboBox& paletteField() { return *palette_; }
  QComboBox& transparencyField() { return *transparency_; }
  QLineEdit& namesField() { return *names_; }

  void accept() override;

 private:
  QLineEdit* folder_;
  QComboBox* format_;
  QComboBox* palette_;
  QComboBox* transparency_;
  QLineEdit* names_;
  QLabel* error_;
  QCheckBox* pictures_;
  QCheckBox* sounds_;
  QCheckBox* palettes_;
  QCheckBox* text_;
  QCheckBox* scripts_;
  QCheckBox* media_;
  QCheckBox* shapes_;
  QCheckBox* filmLoops_;
};

// The file-name template and format the dialog offers next, as last chosen.
struct RememberedNaming {
  std::string names;  // empty: the usual names
  PictureFormat format = PictureFormat::Bmp;
};
RememberedNaming RememberedExportNaming();

// Runs the dialog; nothing when the person cancels or names no folder.
std::optional<ExportChoice> RunExportAllDialog(QWidget* parent, const QString& folder,
                                               int selected);

// How to treat files of the run (of every kind) that exist already in the
// folder.
enum class ReplaceAnswer { Replace, Keep, Cancel };
// Asks, naming how many of the files are there already.
ReplaceAnswer AskReplace(QWidget* parent, int existing, int total, const QString& folder);
// The summary of what was written, in one box that offers to open the
// folder; true to open it.
bool OfferOpenFolder(QWidget* parent, const QString& summary, const QString& caption,
                     MessageStyle style, const QString& folder);

// Runs the engine on a worker thread behind a progress dialog whose Cancel
// asks the engine to stop; returns when the engine has returned.
ExportReport RunExportWithProgress(QWidget* parent, const ExportEngine& engine,
                                   const ExportJob& job);

}  // namespace vexil::shell
