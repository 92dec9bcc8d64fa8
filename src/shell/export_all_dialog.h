// The dialogs of File > Export All: where and in which form, then a
// cancellable progress dialog while the engine runs on a worker thread.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "shell/export_all.h"

class QComboBox;
class QLineEdit;

namespace vexil::shell {

struct ExportChoice {
  QString folder;
  ImageKind kind = ImageKind::Bmp;
};

class ExportAllDialog : public QDialog {
  Q_OBJECT

 public:
  ExportAllDialog(const ExportEngine& engine, const QString& folder, QWidget* parent);
  ExportChoice choice() const;

 private:
  QLineEdit* folder_;
  QComboBox* kind_;
};

// Runs the dialog; nothing when the person cancels or names no folder.
std::optional<ExportChoice> RunExportAllDialog(QWidget* parent, const ExportEngine& engine,
                                               const QString& folder);

// Runs the engine on a worker thread behind a progress dialog whose Cancel
// sets the engine's cancel flag; returns when the engine has returned.
ExportSummary RunExportWithProgress(QWidget* parent, const ExportEngine& engine,
                                    const ExportJob& job);

}  // namespace vexil::shell
