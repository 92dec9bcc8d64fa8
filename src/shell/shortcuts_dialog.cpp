/*
 * Fills a two-column table with keys and what they do. The menu bar is walked recursively for the
 * commands that have shortcuts, and fixed lines for the mouse and the lists follow. The walk runs
 * once, while the dialog is constructed, so a shortcut changed afterwards shows only in a new
 * dialog.
 */
#include "shell/shortcuts_dialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vexil::shell {

namespace {

// Turns "&Open..." into "Open"; dots are cut only when the text ends in three of them.
QString Plain(QString text) {
  text.remove(QLatin1Char('&'));
  if (text.endsWith(QStringLiteral("..."))) text.chop(3);
  return text;
}

// Goes depth first, so lines keep the order of the menus. The path grows by one name at each
// level, and a command without keys adds no line.
void AddMenu(const QMenu& menu, const QString& path, QList<ShortcutLine>& lines) {
  for (QAction* item : menu.actions()) {
    if (item->isSeparator()) continue;
    const QString name = path.isEmpty() ? Plain(item->text())
                                        : path + QStringLiteral(" \u25b8 ") + Plain(item->text());
    // An item that opens a submenu only lends its name to the path; shortcuts set on the item
    // itself are not listed.
    if (item->menu()) {
      AddMenu(*item->menu(), name, lines);
      continue;
    }
    QStringList keys;
    // NativeText spells the keys as the platform does, so the same shortcut can read differently
    // on another system.
    for (const QKeySequence& key : item->shortcuts())
      keys << key.toString(QKeySequence::NativeText);
    if (!keys.isEmpty()) lines.append({keys.join(QStringLiteral(", ")), name});
  }
}

}  // namespace

QList<ShortcutLine> ShortcutLines(const QMenuBar& menus) {
  QList<ShortcutLine> lines;
  for (QAction* top : menus.actions())
    if (top->menu()) AddMenu(*top->menu(), Plain(top->text()), lines);
  // These lines are plain text tied to no action, so they have to be edited by hand when the
  // behaviour they describe changes.
  lines.append({QStringLiteral("Click"),
                QStringLiteral("Next picture (in the direction of View \u25b8 Forward/Backward)")});
  lines.append({QStringLiteral("Drag the picture"), QStringLiteral("Take it out as a BMP file")});
  lines.append({QStringLiteral("Ctrl and the wheel"),
                QStringLiteral("Zoom in or out about the pixel under the pointer")});
  lines.append({QStringLiteral("Any key during a slideshow"), QStringLiteral("End the slideshow")});
  lines.append({QStringLiteral("In the cast sheet: arrows, Home, End, Page Up/Down"),
                QStringLiteral("Move to another thumbnail and show it")});
  lines.append({QStringLiteral("In the cast sheet: type a name or a number"),
                QStringLiteral("Find the thumbnail whose name or position begins so")});
  lines.append({QStringLiteral("In the cast sheet: Shift or Ctrl with a click"),
                QStringLiteral("Select several thumbnails (File \u25b8 Export Selected)")});
  lines.append({QStringLiteral("In the cast sheet: Enter"),
                QStringLiteral("Show the thumbnail's picture (and leave the sheet alone)")});
  lines.append({QStringLiteral("In the Sounds list: Space"),
                QStringLiteral("Play the chosen sound, or stop it")});
  lines.append({QStringLiteral("In the cast sheet's sounds: Space"),
                QStringLiteral("Play the chosen sound, or stop it")});
  lines.append({QStringLiteral("In the cast sheet's palettes: Enter"),
                QStringLiteral("Show the palette's colours, to save them")});
  return lines;
}

ShortcutsDialog::ShortcutsDialog(const QMenuBar& menus, QWidget* parent)
    : QDialog(parent), table_(new QTableWidget(this)) {
  setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
  const QList<ShortcutLine> lines = ShortcutLines(menus);
  table_->setColumnCount(2);
  // Both counts are set before the items go in, because setItem needs a cell that exists.
  table_->setRowCount(static_cast<int>(lines.size()));
  table_->setHorizontalHeaderLabels({QStringLiteral("Keys"), QStringLiteral("Does")});
  for (int row = 0; row < lines.size(); ++row) {
    // The table takes ownership of the items.
    table_->setItem(row, 0, new QTableWidgetItem(lines[row].keys));
    table_->setItem(row, 1, new QTableWidgetItem(lines[row].does));
  }
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  // Measured after the rows are filled, since the width comes from their text; the last column
  // stretches over what is left.
  table_->resizeColumnToContents(0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // Close has the reject role, so the box reports it through rejected.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(640, 520);
}

}  // namespace vexil::shell
