#include "shell/cast_sheet_view.h"

#include <QApplication>
#include <QKeyEvent>

#include "shell/cast_sheet_model.h"

namespace vexil::shell {

namespace {

bool IsNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return true;
    default:
      return false;
  }
}

// Text typed without Ctrl or Alt, which the window's shortcuts never use.
bool IsTyping(const QKeyEvent& key) {
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = key.text();
  return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
}

}  // namespace

CastSheetView::CastSheetView(QWidget* parent) : QListView(parent) {
  setFocusPolicy(Qt::StrongFocus);
}

bool CastSheetView::event(QEvent* event) {
  // Claimed before the window's shortcuts (Left and Right step the picture,
  // Home and End go to the ends) so that the sheet moves instead.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
    // Backspace takes back a typed letter; with nothing typed it steps back
    // as everywhere else in the window.
    const bool correcting = key->key() == Qt::Key_Backspace && !typed_.isEmpty() &&
                            sinceTyped_.isValid() &&
                            sinceTyped_.elapsed() <= QApplication::keyboardInputInterval();
    if ((plain && IsNavigationKey(key->key())) || IsTyping(*key) || correcting) {
      event->accept();
      return true;
    }
  }
  return QListView::event(event);
}

void CastSheetView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (currentIndex().isValid()) emit chosen(currentIndex());
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Backspace) {
    typed_.chop(1);
    sinceTyped_.start();
    event->accept();
    return;
  }
  const QModelIndex before = currentIndex();
  QListView::keyPressEvent(event);
  if (currentIndex() != before && currentIndex().isValid()) emit movedTo(currentIndex());
}

void CastSheetView::keyboardSearch(const QString& search) {
  if (!model() || search.isEmpty()) return;
  if (!sinceTyped_.isValid() || sinceTyped_.elapsed() > QApplication::keyboardInputInterval())
    typed_.clear();
  sinceTyped_.start();
  // A key typed again alone goes on to the next match, as file managers do.
  const bool again = typed_.size() == 1 && typed_ == search;
  if (!again) typed_ += search;
  const int rows = model()->rowCount();
  if (rows == 0) return;
  const int start = currentIndex().isValid() ? currentIndex().row() + (again ? 1 : 0) : 0;
  for (int step = 0; step < rows; ++step) {
    const QModelIndex index = model()->index((start + step) % rows, 0);
    if (isRowHidden(index.row())) continue;
    const QString name = index.data(CastSheetModel::kNameRole).toString();
    const QString position = QString::number(index.data(CastSheetModel::kPositionRole).toInt() + 1);
    if (name.startsWith(typed_, Qt::CaseInsensitive) || position.startsWith(typed_)) {
      if (index != currentIndex()) {
        setCurrentIndex(index);
        scrollTo(index);
        emit movedTo(index);
      }
      return;
    }
  }
}

}  // namespace vexil::shell
