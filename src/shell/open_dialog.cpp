/*
 * Runs Qt's own file dialog with a proxy between its file model and its views. Two filters are at
 * work: the model's name patterns and the proxy's test of each name. FollowFilter switches between
 * them, so that under "all supported" the proxy alone decides, and under the other filters the
 * patterns do.
 */
#include "shell/open_dialog.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QStringList>
#include <QTimer>

namespace vexil::shell {

void SupportedFilesProxy::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  // Rows already judged are kept by the proxy until it is told to ask filterAcceptsRow again.
  invalidateFilter();
}

bool SupportedFilesProxy::filterAcceptsRow(int row, const QModelIndex& parent) const {
  if (!active_) return true;
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (!files) return true;
  const QModelIndex index = files->index(row, 0, parent);
  // Folders pass whatever their name, or the person could not browse into them.
  if (files->isDir(index)) return true;
  return IsSupportedFileName(QFile::encodeName(files->fileName(index)).toStdString());
}

OpenDialog::OpenDialog(QWidget* parent, const QString& caption, const QString& folder)
    : QFileDialog(parent, caption, folder), proxy_(new SupportedFilesProxy(this)) {
  // The proxy needs the widget dialog; a platform's own dialog would not
  // ask it.
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  setProxyModel(proxy_);
  QStringList filters;
  for (const std::string& filter : OpenDialogFilters()) filters << QString::fromStdString(filter);
  setNameFilters(filters);
  // The dialog applies a filter's patterns to its model after this signal
  // may have run: the model's patterns are lifted once it has.
  connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
    QTimer::singleShot(0, this, [this, filter] { FollowFilter(filter); });
  });
  selectNameFilter(filters.constFirst());
  // The first filter is selected in code, so the proxy is set directly here rather than left to
  // the signal.
  FollowFilter(filters.constFirst());
}

void OpenDialog::FollowFilter(const QString& filter) {
  // Only the start is compared, because the filter's text can go on with its patterns after the
  // label.
  const bool all = filter.startsWith(QString::fromUtf8(
      kAllSupportedFilter.data(), static_cast<qsizetype>(kAllSupportedFilter.size())));
  // A proxy can hide rows but not bring back those the model has hidden, so the model must list
  // everything first.
  if (all)
    if (auto* files = qobject_cast<QFileSystemModel*>(proxy_->sourceModel()))
      files->setNameFilters({});
  proxy_->setActive(all);
}

std::optional<OpenChoice> RunOpenDialog(QWidget* parent, const QString& caption,
                                        const QString& folder) {
  OpenDialog dialog(parent, caption, folder);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().constFirst();
  return OpenChoice{QFile::encodeName(path).toStdString(),
                    QFile::encodeName(QFileInfo(path).fileName()).toStdString()};
}

}  // namespace vexil::shell
