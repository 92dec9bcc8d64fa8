/*
 * Asks which of several movies to open, with a filter above the list and a warning when problems
 * are given. Filtering hides rows and never removes them, so a row number stays an index into
 * `choices`. RunMovieChooser blocks until the dialog closes and then returns what chosen() makes
 * of the result and the current row.
 */
#include "shell/movie_chooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QVBoxLayout>

namespace vexil::shell {

MovieChooserDialog::MovieChooserDialog(const std::vector<std::string>& choices,
                                       const std::vector<std::string>& problems, QWidget* parent)
    : QDialog(parent),
      list_(new QListWidget(this)),
      warning_(new QLabel(this)),
      filter_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("Choose a Movie"));
  auto* layout = new QVBoxLayout(this);
  if (!problems.empty()) {
    QStringList lines;
    for (const std::string& problem : problems) lines << QString::fromStdString(problem);
    warning_->setText(
        QStringLiteral("\u26a0 The file was read only in part; movies may be missing:\n") +
        lines.join('\n'));
    warning_->setWordWrap(true);
    warning_->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; }"));
  }
  warning_->setVisible(!problems.empty());
  layout->addWidget(warning_);
  layout->addWidget(new QLabel(
      choices.size() > 1
          ? QStringLiteral("This file holds %1 movies. Open which one?").arg(choices.size())
          : QStringLiteral("Open this movie?")));
  // Each line is the movie's path inside the file, its folders first.
  for (const std::string& line : choices) list_->addItem(QString::fromStdString(line));
  // Makes the first movie the choice from the start, so accepting at once opens it. An empty list
  // is left with no current row.
  list_->setCurrentRow(0);
  filter_->setPlaceholderText(QStringLiteral("Filter: part of a folder or a name"));
  filter_->setClearButtonEnabled(true);
  filter_->setVisible(choices.size() > 1);
  // Case and outer spaces are ignored: " disc " keeps "Disc 1/Intro". Empty text matches every row
  // and so brings them all back.
  connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
    int first = -1;
    for (int row = 0; row < list_->count(); ++row) {
      const bool match = list_->item(row)->text().contains(text.trimmed(), Qt::CaseInsensitive);
      list_->item(row)->setHidden(!match);
      if (match && first < 0) first = row;
    }
    // The choice moves only when its row is hidden or there is none, and then to the first match.
    // If nothing matches, first is still -1 and chosen() has no row to give.
    if (list_->currentItem() == nullptr || list_->currentItem()->isHidden())
      list_->setCurrentRow(first);
  });
  layout->addWidget(filter_);
  layout->addWidget(list_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Activating a row accepts the dialog just as the Open button does.
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
  resize(520, 320);
}

std::optional<std::size_t> MovieChooserDialog::chosen() const {
  const int row = list_->currentRow();
  // A cancelled dialog still has a current row, so the result is checked as well. The hidden test
  // keeps a movie that the filter has put out of sight from being opened.
  if (result() != QDialog::Accepted || row < 0 || list_->item(row)->isHidden()) return std::nullopt;
  return static_cast<std::size_t>(row);
}

std::optional<std::size_t> RunMovieChooser(QWidget* parent, const std::vector<std::string>& choices,
                                           const std::vector<std::string>& problems) {
  MovieChooserDialog dialog(choices, problems, parent);
  dialog.exec();
  return dialog.chosen();
}

}  // namespace vexil::shell
