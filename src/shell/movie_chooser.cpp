/*
 * Lists the movies in the order given, so that a row number is also the index into the caller's
 * choices. The constructor fills the dialog once; afterwards the answer is read from the list's
 * current row and the dialog's result together.
 */
#include "shell/movie_chooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <QVBoxLayout>

namespace vexil::shell {

MovieChooserDialog::MovieChooserDialog(const std::vector<std::string>& choices,
                                       const std::vector<std::string>& problems, QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)), warning_(new QLabel(this)) {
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
      choices.size() > 1 ? QStringLiteral("This file holds several movies. Open which one?")
                         : QStringLiteral("Open this movie?")));
  for (const std::string& line : choices) list_->addItem(QString::fromStdString(line));
  // The first movie is current from the start, so Open works without a click. With no choices the
  // row stays at -1, which chosen reports as nothing.
  list_->setCurrentRow(0);
  layout->addWidget(list_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Activating a row, by a double click for instance, counts as pressing Open.
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
  resize(520, 320);
}

std::optional<std::size_t> MovieChooserDialog::chosen() const {
  const int row = list_->currentRow();
  // The result has to be checked as well as the row: a row is current even when the person
  // cancels, and would otherwise be taken for a choice.
  if (result() != QDialog::Accepted || row < 0) return std::nullopt;
  return static_cast<std::size_t>(row);
}

std::optional<std::size_t> RunMovieChooser(QWidget* parent, const std::vector<std::string>& choices,
                                           const std::vector<std::string>& problems) {
  MovieChooserDialog dialog(choices, problems, parent);
  dialog.exec();
  return dialog.chosen();
}

}  // namespace vexil::shell
