#include "shell/movie_chooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace vexil::shell {

MovieChooserDialog::MovieChooserDialog(const std::vector<std::string>& choices, QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("Choose a Movie"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("This file holds several movies. Open which one?")));
  for (const std::string& line : choices) list_->addItem(QString::fromStdString(line));
  list_->setCurrentRow(0);
  layout->addWidget(list_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
  resize(520, 320);
}

std::optional<std::size_t> MovieChooserDialog::chosen() const {
  const int row = list_->currentRow();
  if (result() != QDialog::Accepted || row < 0) return std::nullopt;
  return static_cast<std::size_t>(row);
}

std::optional<std::size_t> RunMovieChooser(QWidget* parent,
                                           const std::vector<std::string>& choices) {
  MovieChooserDialog dialog(choices, parent);
  dialog.exec();
  return dialog.chosen();
}

}  // namespace vexil::shell
