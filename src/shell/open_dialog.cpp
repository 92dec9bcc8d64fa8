/*
 * Runs a modal Open dialog whose first filter picks files by a name test instead of by patterns.
 * Each filter the person picks reaches FollowFilter one turn of the event loop later; it switches
 * the proxy on for the first entry and off for the others, which rely on the file system model's
 * own patterns. RunOpenDialog returns the chosen path together with its bare file name, both
 * encoded by QFile::encodeName.
 */
#include "shell/open_dialog.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QStringList>
#include <QTimer>
#include <array>

namespace vexil::shell {

void SupportedFilesProxy::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  invalidateFilter();
}

bool SupportedFilesProxy::filterAcceptsRow(int row, const QModelIndex& parent) const {
  if (!active_) return true;
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (!files) return true;
  const QModelIndex index = files->index(row, 0, parent);
  // Folders pass whatever their name, or nobody could browse into them.
  if (files->isDir(index)) return true;
  return IsSupportedFileName(QFile::encodeName(files->fileName(index)).toStdString());
}

// Names and patterns are paired by index, so a filter added to kOpenFilters needs its name at the
// same place in kNames.
QStringList OpenFilterLabels() {
  // The names, in the order of kOpenFilters.
  static constexpr std::array<const char*, kOpenFilters.size()> kNames = {
      "Director 2 and 3 movies",
      "Director 2 and 3 applications",
      "Disc images and archives",
      "Director movies",
      "Shockwave movies",
      "Projectors",
      "All files"};
  QStringList labels{QString::fromStdString(OpenDialogFilters().front())};
  for (std::size_t i = 0; i < kOpenFilters.size(); ++i) {
    QStringList patterns;
    for (std::string_view pattern : kOpenFilters[i].patterns)
      if (!pattern.empty()) patterns << QString::fromUtf8(pattern.data(), pattern.size());
    labels << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(kNames[i]),
                                            patterns.join(QLatin1Char(' ')));
  }
  return labels;
}

OpenDialog::OpenDialog(QWidget* parent, const QString& caption, const QString& folder)
    : QFileDialog(parent, caption, folder), proxy_(new SupportedFilesProxy(this)) {
  // The proxy needs the widget dialog; a platform's own dialog would not
  // ask it.
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  setProxyModel(proxy_);
  const QStringList filters = OpenFilterLabels();
  setNameFilters(filters);
  // The dialog applies a filter's patterns to its model after this signal
  // may have run: the model's patterns are lifted once it has.
  connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
    QTimer::singleShot(0, this, [this, filter] { FollowFilter(filter); });
  });
  // filterSelected reports choices made by hand, so FollowFilter is called directly for the
  // initial one.
  selectNameFilter(filters.constFirst());
  FollowFilter(filters.constFirst());
}

void OpenDialog::FollowFilter(const QString& filter) {
  const bool all = filter.startsWith(QString::fromUtf8(
      kAllSupportedFilter.data(), static_cast<qsizetype>(kAllSupportedFilter.size())));
  // Patterns left on the model would drop files without an extension before the proxy is asked
  // about them.
  if (all)
    if (auto* files = qobject_cast<QFileSystemModel*>(proxy_->sourceModel()))
      files->setNameFilters({});
  proxy_->setActive(all);
}

std::optional<OpenChoice> RunOpenDialog(QWidget* parent, const QString& caption,
                                        const QString& folder) {
  OpenDialog dialog(parent, caption, folder);
  // A cancelled dialog and an empty selection both give nothing, so constFirst below has an entry
  // to take.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().constFirst();
  return OpenChoice{QFile::encodeName(path).toStdString(),
                    QFile::encodeName(QFileInfo(path).fileName()).toStdString()};
}

}  // namespace vexil::shell
