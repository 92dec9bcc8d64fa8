// Help > Keyboard Shortcuts: every menu command that has keys, read from the
// menus themselves so the list cannot drift from them, then the keys of the
// cast sheet and the mouse.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QMenuBar;
class QTableWidget;

namespace vexil::shell {

struct ShortcutLine {
  QString keys;  // "Ctrl+G", several joined by ", "
  QString does;  // the command, without its & marks
  bool operator==(const ShortcutLine&) const = default;
};

QList<ShortcutLine> ShortcutLines(const QMenuBar& menus);

class ShortcutsDialog : public QDialog {
  Q_OBJECT

 public:
  ShortcutsDialog(const QMenuBar& menus, QWidget* parent);
  QTableWidget& table() { return *table_; }

 private:
  QTableWidget* table_;
};

}  // namespace vexil::shell
