#include "shell/export_all_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <thread>

namespace vexil::shell {

ExportAllDialog::ExportAllDialog(const ExportEngine& engine, const QString& folder, QWidget* parent)
    : QDialog(parent), folder_(new QLineEdit(folder)), kind_(new QComboBox) {
  setWindowTitle(QStringLiteral("Export All"));
  auto* form = new QFormLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(folder_);
  auto* browse = new QPushButton(QStringLiteral("Browse..."));
  row->addWidget(browse);
  form->addRow(QStringLiteral("Folder:"), row);
  for (const ImageKind kind : engine.kinds)
    kind_->addItem(kind == ImageKind::Png ? QStringLiteral("PNG") : QStringLiteral("BMP"),
                   static_cast<int>(kind));
  form->addRow(QStringLiteral("Format:"), kind_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), folder_->text());
    if (!chosen.isEmpty()) folder_->setText(chosen);
  });
}

ExportChoice ExportAllDialog::choice() const {
  return {folder_->text(), static_cast<ImageKind>(kind_->currentData().toInt())};
}

std::optional<ExportChoice> RunExportAllDialog(QWidget* parent, const ExportEngine& engine,
                                               const QString& folder) {
  ExportAllDialog dialog(engine, folder, parent);
  if (dialog.exec() != QDialog::Accepted || dialog.choice().folder.isEmpty()) return std::nullopt;
  return dialog.choice();
}

ExportSummary RunExportWithProgress(QWidget* parent, const ExportEngine& engine,
                                    const ExportJob& job) {
  QProgressDialog progress(QStringLiteral("Exporting pictures..."), QStringLiteral("Cancel"), 0, 0,
                           parent);
  progress.setWindowTitle(QStringLiteral("Export All"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  std::atomic<bool> cancel = false;
  QObject::connect(&progress, &QProgressDialog::canceled, [&cancel] { cancel = true; });
  progress.show();

  QEventLoop loop;
  ExportSummary summary;
  // Progress is handed to the UI thread; the loop ends when the engine has.
  std::thread worker([&] {
    summary = engine.run(
        job,
        [&progress, &cancel](int done, int total) {
          QMetaObject::invokeMethod(
              &progress,
              [&progress, &cancel, done, total] {
                if (progress.wasCanceled()) cancel = true;
                progress.setMaximum(total);
                progress.setValue(done);
              },
              Qt::QueuedConnection);
        },
        cancel);
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  return summary;
}

}  // namespace vexil::shell
