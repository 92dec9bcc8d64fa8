#include "shell/export_all_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>
#include <stop_token>
#include <thread>

namespace vexil::shell {

ExportAllDialog::ExportAllDialog(const QString& folder, QWidget* parent)
    : QDialog(parent),
      folder_(new QLineEdit(folder)),
      format_(new QComboBox),
      pictures_(new QCheckBox(QStringLiteral("Pictures"))),
      sounds_(new QCheckBox(QStringLiteral("Sounds (WAV)"))),
      palettes_(new QCheckBox(QStringLiteral("Palettes (.act, .gpl)"))) {
  setWindowTitle(QStringLiteral("Export All"));
  auto* form = new QFormLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(folder_);
  auto* browse = new QPushButton(QStringLiteral("Browse..."));
  row->addWidget(browse);
  form->addRow(QStringLiteral("Folder:"), row);
  format_->addItem(QStringLiteral("BMP"), static_cast<int>(PictureFormat::Bmp));
  format_->addItem(QStringLiteral("PNG"), static_cast<int>(PictureFormat::Png));
  form->addRow(QStringLiteral("Format:"), format_);
  // The kinds of vexil-export --kinds; pictures alone unless asked.
  pictures_->setChecked(true);
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(pictures_);
  kinds->addWidget(sounds_);
  kinds->addWidget(palettes_);
  form->addRow(QStringLiteral("Export:"), kinds);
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
  return {folder_->text(), static_cast<PictureFormat>(format_->currentData().toInt()),
          ExportKinds{pictures_->isChecked(), sounds_->isChecked(), palettes_->isChecked()}};
}

std::optional<ExportChoice> RunExportAllDialog(QWidget* parent, const QString& folder) {
  ExportAllDialog dialog(folder, parent);
  if (dialog.exec() != QDialog::Accepted || dialog.choice().folder.isEmpty()) return std::nullopt;
  return dialog.choice();
}

ExportReport RunExportWithProgress(QWidget* parent, const ExportEngine& engine,
                                   const ExportJob& job) {
  // Before the dialog, whose Cancel it serves, so that it outlives it.
  std::stop_source stop;
  QProgressDialog progress(QStringLiteral("Exporting pictures..."), QStringLiteral("Cancel"), 0,
                           std::max(job.pictures, 0), parent);
  progress.setWindowTitle(QStringLiteral("Export All"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  QObject::connect(&progress, &QProgressDialog::canceled, [&stop] { stop.request_stop(); });
  progress.show();

  QEventLoop loop;
  ExportReport report;
  // Progress is handed to the UI thread (dropped once the dialog has gone);
  // the loop ends when the engine has.
  std::thread worker([&] {
    report = engine(
        job,
        [&progress](int done, int total) {
          QMetaObject::invokeMethod(
              &progress,
              [&progress, done, total] {
                progress.setMaximum(total);
                progress.setValue(done);
              },
              Qt::QueuedConnection);
        },
        stop.get_token());
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  return report;
}

}  // namespace vexil::shell
