// The Open dialog: "All Supported Files" first, which shows every file Vexil
// reads including names without an extension and ISO 9660 names with a
// version, then the filters of opening.h, then all files.
#pragma once

#include <QFileDialog>
#include <QSortFilterProxyModel>
#include <optional>

#include "viewer/opening.h"

namespace vexil::shell {

// Between the dialog's file system model and its views: while on, it keeps
// folders and the files IsSupportedFileName takes, the model itself then
// showing every file (its name patterns cannot say "no extension").
class SupportedFilesProxy : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  void setActive(bool active);

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

 private:
  bool active_ = false;
};

class OpenDialog : public QFileDialog {
  Q_OBJECT

 public:
  OpenDialog(QWidget* parent, const QString& caption, const QString& folder);
  SupportedFilesProxy& proxy() { return *proxy_; }

 private:
  void FollowFilter(const QString& filter);

  SupportedFilesProxy* proxy_;
};

// Runs it modally; the chosen file, or nothing when cancelled.
// The dialog's filters, each a name for people and its patterns ("Director
// movies (*.dir *.dxr *.cst)"): All Supported Files first, then the forms
// of opening.h's filters in their order.
QStringList OpenFilterLabels();

std::optional<OpenChoice> RunOpenDialog(QWidget* parent, const QString& caption,
                                        const QString& folder);

}  // namespace vexil::shell
