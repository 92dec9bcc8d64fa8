// The About box: the program's icon beside a recessed panel with its title,
// version and rights lines, a second panel with the credit line, and OK.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace vexil::shell {

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent);

 private:
  // In stacking order: the panels lie below the lines they frame.
  QFrame titlePanel_{this};
  QFrame creditPanel_{this};
  QLabel credit_{this};
  QLabel title_{this};
  QLabel version_{this};
  QLabel rights_{this};
  QLabel icon_{this};
  QPushButton ok_{this};
};

}  // namespace vexil::shell
