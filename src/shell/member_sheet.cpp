/*
 * Lists the open movie's members of certain kinds and shows the current one in a MemberView below,
 * with a menu to save its file or copy its text. MovieChanged empties the list and marks it stale;
 * Refresh fills it again, at once if the page is visible and otherwise when it is next shown. Rows
 * are indices into the movie's member list and hold only for the open whose serial is in listed_,
 * so a row is turned into a member through member(), which checks that serial.
 */
#include "shell/member_sheet.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>

#include "members/member_files.h"
#include "shell/member_facts_text.h"
#include "shell/member_saving.h"
#include "shell/member_view.h"

namespace vexil::shell {

MemberSheet::MemberSheet(OpenMovie& movie, std::vector<members::KindGroup> groups, QString nothing,
                         QWidget* parent)
    : QWidget(parent), movie_(movie), groups_(std::move(groups)), nothing_(std::move(nothing)) {
  model_ = new QStandardItemModel(this);
  list_ = new QListView;
  list_->setObjectName(QStringLiteral("memberCells"));
  list_->setModel(model_);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  view_ = new MemberView;
  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(list_);
  split->addWidget(view_);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 2);
  split->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(split);
  setFocusProxy(list_);

  // Both boxes are defaults that the setters can replace, so a save can run without either
  // opening.
  saveChooser_ = [](QWidget* parent, const QString& suggested, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save Member As"), suggested,
                                        filter);
  };
  complaint_ = [](QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QStringLiteral("Save Member As"), text);
  };
  // setModel gives the list a new selection model, so this connection has to come after it.
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { ShowChosen(); });
  connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    const QModelIndex index = list_->indexAt(at);
    if (!index.isValid()) return;
    // The row under the pointer becomes current first, so the member shown below is the one the
    // menu acts on.
    list_->setCurrentIndex(index);
    menu(index.row())->exec(list_->viewport()->mapToGlobal(at));
  });
  connect(&movie_, &OpenMovie::movieChanged, this, &MemberSheet::MovieChanged);
  MovieChanged();
}

void MemberSheet::showEvent(QShowEvent* event) {
  Refresh();
  QWidget::showEvent(event);
}

// stale_ is set first and, while the page is hidden, stays set. ShowChosen then finds no rows and
// blanks the view without asking the movie for its members.
void MemberSheet::MovieChanged() {
  stale_ = true;
  rows_.clear();
  model_->clear();
  if (isVisible()) Refresh();
  ShowChosen();
}

void MemberSheet::Refresh() {
  // Returns early only when no change was announced and the rows are of the present open, so
  // showing an unchanged page again keeps its current row.
  if (!stale_ && listed_ == movie_.serial()) return;
  stale_ = false;
  rows_.clear();
  model_->clear();
  // Recorded before a row is chosen below: that choice runs ShowChosen, and member() would refuse
  // the row if listed_ still held an older serial.
  listed_ = movie_.serial();
  const OpenMovie::Members& members = movie_.members();
  for (std::size_t i = 0; i < members.list.size(); ++i) {
    const members::CastMember& m = members.list[i];
    if (std::ranges::find(groups_, m.row().group) == groups_.end()) continue;
    // Goes in step with the model's rows. If only members 1 and 3 of the list belong to these
    // groups, rows_ is {1, 3} and row 1 means member 3.
    rows_.push_back(i);
    auto* item = new QStandardItem(MemberLabel(m));
    item->setToolTip(MemberFactsText(m));
    model_->appendRow(item);
  }
  if (!rows_.empty()) list_->setCurrentIndex(model_->index(0, 0));
  // Needed for an empty list: no row becomes current then, and the view still has to say why
  // nothing is shown.
  ShowChosen();
}

// A row out of range gives an invalid index and so an empty string.
QString MemberSheet::label(int row) const {
  return model_->index(row, 0).data(Qt::DisplayRole).toString();
}

// The pointer leads into the movie's own list. Ask again after anything that may let the movie
// change, as SaveAs does after its dialog.
const members::CastMember* MemberSheet::member(int row) {
  // Rows listed for an earlier open name none of this one's members.
  if (listed_ != movie_.serial() || row < 0 || row >= memberCount()) return nullptr;
  return &movie_.members().list[rows_[static_cast<std::size_t>(row)]];
}

void MemberSheet::choose(int row) {
  list_->setCurrentIndex(model_->index(row, 0));
}

QString MemberSheet::suggestedName(int row) {
  if (!member(row)) return {};
  // The member() test above makes this lookup safe to index. fileNames runs parallel to the member
  // list, so one index serves both.
  const std::vector<std::string>& names =
      movie_.members().fileNames[rows_[static_cast<std::size_t>(row)]];
  return names.empty() ? QString() : QString::fromStdString(names.front());
}

void MemberSheet::ShowChosen() {
  const members::CastMember* chosen = member(list_->currentIndex().row());
  if (chosen) {
    view_->Show(*chosen);
    return;
  }
  // While the list is stale the members are not asked for, and neither a problem nor the "nothing"
  // text is claimed yet.
  const QString problem = stale_ ? QString() : movie_.members().problem;
  if (!problem.isEmpty())
    view_->ShowNone(QStringLiteral("The movie's members cannot be read: %1").arg(problem));
  else
    view_->ShowNone(rows_.empty() && !stale_ ? nothing_ : QString());
}

// The actions hold the row number, not the member, so SaveAs and CopyText look the member up
// afresh when triggered.
std::unique_ptr<QMenu> MemberSheet::menu(int row) {
  auto menu = std::make_unique<QMenu>(this);
  const members::CastMember* chosen = member(row);
  QAction* save = menu->addAction(QStringLiteral("Save &As..."));
  save->setEnabled(chosen && !suggestedName(row).isEmpty());
  connect(save, &QAction::triggered, this, [this, row] { SaveAs(row); });
  QAction* copy = menu->addAction(QStringLiteral("&Copy Text"));
  copy->setEnabled(chosen && chosen->text);
  connect(copy, &QAction::triggered, this, [this, row] { CopyText(row); });
  return menu;
}

bool MemberSheet::SaveAs(int row) {
  const members::CastMember* chosen = member(row);
  if (!chosen) return false;
  const QString name = suggestedName(row);
  if (name.isEmpty()) {
    complaint_(this, QStringLiteral("%1 keeps no file to save, only the facts shown.")
                         .arg(MemberLabel(*chosen)));
    return false;
  }
  // With no getter set, or an empty answer from it, the dialog is offered the bare file name.
  const QString folder = folder_ ? folder_() : QString();
  const QString path = saveChooser_(this, folder.isEmpty() ? name : QDir(folder).filePath(name),
                                    MemberFileFilter(*chosen));
  if (path.isEmpty()) return false;
  // The dialog may have let the movie change under it.
  chosen = member(row);
  if (!chosen) return false;
  QString problem;
  if (!SaveMemberFile(*chosen, path, problem)) {
    complaint_(this, QStringLiteral("%1 was not saved: %2.").arg(path, problem));
    return false;
  }
  // Told only after a successful write, so a cancelled or failed save does not change the folder
  // noted.
  if (noteFolder_) noteFolder_(QFileInfo(path).absolutePath());
  return true;
}

void MemberSheet::CopyText(int row) {
  const members::CastMember* chosen = member(row);
  if (chosen && chosen->text)
    QApplication::clipboard()->setText(QString::fromStdString(chosen->text->plain()));
}

}  // namespace vexil::shell
