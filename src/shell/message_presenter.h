// How the window's message boxes are shown. The default is a modal
// QMessageBox; tests put a recorder in its place so that nothing blocks.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "document/message_sink.h"

namespace vexil::shell {

using MessagePresenter = std::function<void(QWidget* owner, const QString& text,
                                            const QString& caption, MessageStyle style)>;

// A modal QMessageBox owned by `owner`: the critical icon for IconHand, none
// for Ok.
void ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                    MessageStyle style);

}  // namespace vexil::shell
