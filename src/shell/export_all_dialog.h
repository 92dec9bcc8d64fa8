// The dialogs of File > Export All: where and in which form, then a
// cancellable progress dialog while the engine runs on a worker thread.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "shell/export_all.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vexil::shell {

struct ExportChoice {
  QString folder;
  PictureFormat format = PictureFormat::Bmp;
  ExportKinds kinds;
};

class ExportAllDialog : public QDialog {
  Q_OBJECT

 public:
  ExportAllDialog(const QString& folder, QWidget* parent);
  ExportChoice choice() const;

 private:
  QLineEdit* folder_;
  QComboBox* format_;
  QCheckBox* pictures_;
  QCheckBox* sounds_;
  QCheckBox* palettes_;
};

// Runs the dialog; nothing when the person cancels or names no folder.
std::optional<ExportChoice> RunExportAllDialog(QWidget* parent, const QString& folder);

// Runs the engine on a worker thread behind a progress dialog whose Cancel
// asks the engine to stop; returns when the engine has returned.
ExportReport RunExportWithProgress(QWidget* parent, const ExportEngine& engine,
                                   const ExportJob& job);

}  // namespace vexil::shell
