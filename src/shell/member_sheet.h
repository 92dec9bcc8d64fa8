// The cast sheet's texts, scripts, media and shapes: one page per group of
// member kinds, each listing the open movie's members of its kinds with the
// chosen one shown below (MemberView). The members are the open movie's,
// read once per open by OpenMovie; the page keeps only which of them it
// lists, for the open it listed them for.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "members/member_kind.h"
#include "shell/open_movie.h"

class QListView;
class QMenu;
class QStandardItemModel;

namespace vexil::shell {

class MemberView;

class MemberSheet : public QWidget {
  Q_OBJECT

 public:
  // Where to save a member's file, offered a path; empty when the person
  // cancels.
  using SaveChooser =
      std::function<QString(QWidget* parent, const QString& suggested, const QString& filter)>;
  // Says how a save went (a failure), as the window's boxes do.
  using Complaint = std::function<void(QWidget* parent, const QString& text)>;

  // Lists the members whose kind is in one of `groups`; `nothing` is what
  // it says when the movie has none.
  MemberSheet(OpenMovie& movie, std::vector<members::KindGroup> groups, QString nothing,
              QWidget* parent = nullptr);

  // Lists the members now if the movie changed since.
  void Refresh();

  int memberCount() const { return static_cast<int>(rows_.size()); }
  QListView& list() { return *list_; }
  MemberView& view() { return *view_; }
  QString label(int row) const;
  // The member of a row; nullptr for none, or when the list is of an open
  // before the present one.
  const members::CastMember* member(int row);
  // Chooses a row as a click would.
  void choose(int row);
  // The name Export All gives the row's first file; empty when none.
  QString suggestedName(int row);

  void setSaveChooser(SaveChooser chooser) { saveChooser_ = std::move(chooser); }
  void setComplaint(Complaint complaint) { complaint_ = std::move(complaint); }
  // The folder a save starts in, asked each time.
  void setFolderGetter(std::function<QString()> getter) { folder_ = std::move(getter); }
  // The folder a save went to, told afterwards.
  void setFolderNoter(std::function<void(const QString&)> noter) { noteFolder_ = std::move(noter); }

  // The row's menu: Save As (the member's file) and Copy Text.
  std::unique_ptr<QMenu> menu(int row);
  // Asks where and writes the row's file; false when nothing was written.
  bool SaveAs(int row);
  // Puts the row's whole text on the clipboard.
  void CopyText(int row);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void MovieChanged();
  void ShowChosen();

  OpenMovie& movie_;
  std::vector<members::KindGroup> groups_;
  QString nothing_;
  bool stale_ = true;
  quint64 listed_ = 0;             // the open the rows are of
  std::vector<std::size_t> rows_;  // indices into the open movie's members
  QListView* list_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  MemberView* view_ = nullptr;
  SaveChooser saveChooser_;
  Complaint complaint_;
  std::function<QString()> folder_;
  std::function<void(const QString&)> noteFolder_;
};

}  // namespace vexil::shell
