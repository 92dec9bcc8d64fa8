/*
 * Turns what the user types into the position of a bitmap, counted from 0. FindGoToTarget does the
 * whole search and needs no window; the dialog supplies the kind, the text and its own copy of the
 * facts. On OK, accept() stores the result in chosen_ and closes the dialog, or shows the reason
 * and stays open. The caller reads chosen() afterwards.
 */
#include "shell/go_to_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vexil::shell {

// `why` is written only when a search fails, so callers should look at it only when nothing is
// returned.
std::optional<int> FindGoToTarget(GoToKind kind, const QString& text,
                                  const std::vector<BitmapFacts>& facts, int bitmaps,
                                  QString& why) {
  const QString wanted = text.trimmed();
  if (wanted.isEmpty()) {
    why = QStringLiteral("Type a position, an ID or a name.");
    return std::nullopt;
  }
  bool number = false;
  // `number` is false for text with other characters, such as "7up", and also for digits too many
  // for a long long.
  const long long value = wanted.toLongLong(&number);
  switch (kind) {
    case GoToKind::Typed:
      // Calls itself once with a definite kind: "7" is looked up as a position and gives 6, "7up"
      // as a name. A number out of range is not tried as a name; a member named "2024" is found
      // through the kind Name.
      return FindGoToTarget(number ? GoToKind::Position : GoToKind::Name, wanted, facts, bitmaps,
                            why);
    case GoToKind::Position:
      if (!number) {
        why = QStringLiteral("\"%1\" is not a number.").arg(wanted);
        return std::nullopt;
      }
      // Compared as long long before the cast to int below, so a huge number is refused instead of
      // being cut to a wrong position. With no bitmaps every number fails, and the reason says so.
      if (value < 1 || value > bitmaps) {
        why = bitmaps > 0
                  ? QStringLiteral("There is no position %1: the movie's bitmaps are 1 to %2.")
                        .arg(value)
                        .arg(bitmaps)
                  : QStringLiteral("The movie has no bitmaps.");
        return std::nullopt;
      }
      return static_cast<int>(value - 1);
    case GoToKind::Id:
      if (!number) {
        why = QStringLiteral("\"%1\" is not a number.").arg(wanted);
        return std::nullopt;
      }
      // When several facts share an ID the first in the list wins. Facts at or past `bitmaps` are
      // skipped, so the result is always below that count.
      for (const BitmapFacts& f : facts)
        if (f.id == value && f.position < bitmaps) return f.position;
      why = QStringLiteral("No bitmap has ID %1.").arg(value);
      return std::nullopt;
    case GoToKind::Name: {
      // One pass serves both rules: the first name that begins with the text is only noted, while
      // a whole match returns at once. With "Button up" before "Button", typing "button" gives the
      // second.
      std::optional<int> begins;
      for (const BitmapFacts& f : facts) {
        if (f.position >= bitmaps) continue;
        const QString name = QString::fromStdString(f.memberName);
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return f.position;
        if (!begins && name.startsWith(wanted, Qt::CaseInsensitive)) begins = f.position;
      }
      if (!begins) why = QStringLiteral("No bitmap is named \"%1\".").arg(wanted);
      return begins;
    }
  }
  // Reached only for a value outside the enum, as the cases above all return.
  return std::nullopt;
}

GoToDialog::GoToDialog(std::vector<BitmapFacts> facts, int bitmaps, QWidget* parent)
    : QDialog(parent),
      facts_(std::move(facts)),
      bitmaps_(bitmaps),
      kind_(new QComboBox(this)),
      text_(new QLineEdit(this)),
      problem_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Go To"));
  // The first item is the one selected at the start. Each item carries its enum value as data, so
  // the items can be reordered without touching the code that reads them.
  kind_->addItem(QStringLiteral("Position or name"), static_cast<int>(GoToKind::Typed));
  kind_->addItem(QStringLiteral("Position"), static_cast<int>(GoToKind::Position));
  kind_->addItem(QStringLiteral("ID"), static_cast<int>(GoToKind::Id));
  kind_->addItem(QStringLiteral("Member name"), static_cast<int>(GoToKind::Name));
  const auto hint = [this] {
    switch (static_cast<GoToKind>(kind_->currentData().toInt())) {
      case GoToKind::Typed:
        return QStringLiteral("1 to %1, or a member's name").arg(bitmaps_);
      case GoToKind::Position:
        return QStringLiteral("1 to %1").arg(bitmaps_);
      case GoToKind::Id:
        return QStringLiteral("the member's or resource's ID");
      case GoToKind::Name:
        // Leaves the switch for the return below it, which also covers a value that matches no
        // case.
        break;
    }
    return QStringLiteral("the start of a member's name");
  };
  // Set by hand because the signal is connected only after the items are in, so their insertion
  // calls nothing.
  text_->setPlaceholderText(hint());
  connect(kind_, &QComboBox::currentIndexChanged, this, [this, hint] {
    text_->setPlaceholderText(hint());
    // The reason shown belonged to a search of the former kind.
    problem_->clear();
  });
  // Wide enough for the hints and the longest reason.
  setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 56);
  problem_->setWordWrap(true);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Go to:"), kind_);
  form->addRow(QStringLiteral("&Which:"), text_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(problem_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &GoToDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Typing can begin at once, without leaving the kind box first.
  text_->setFocus();
}

// chosen_ is overwritten on each try, so a failed one also clears an earlier result and chosen()
// holds a value only when the last search succeeded.
void GoToDialog::accept() {
  QString why;
  chosen_ = FindGoToTarget(static_cast<GoToKind>(kind_->currentData().toInt()), text_->text(),
                           facts_, bitmaps_, why);
  if (!chosen_) {
    problem_->setText(why);
    return;
  }
  QDialog::accept();
}

}  // namespace vexil::shell
