/*
 * Shows the text in a modal box with a single OK button and returns once the person has closed it.
 */
#include "shell/message_presenter.h"

#include <QMessageBox>

namespace vexil::shell {

void ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                    MessageStyle style) {
  QMessageBox box(style == MessageStyle::IconHand ? QMessageBox::Critical : QMessageBox::NoIcon,
                  caption, text, QMessageBox::Ok, owner);
  box.exec();
}

}  // namespace vexil::shell
