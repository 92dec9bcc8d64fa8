// The cast sheet's grid of thumbnails. While it has the focus it takes the
// keys a thumbnail browser answers (arrows, Home, End, Page Up and Down,
// Enter and type-to-find) before the window's stepping shortcuts see them;
// moving to a thumbnail shows its picture.
#pragma once

#include <QElapsedTimer>
#include <QListView>
#include <QString>

namespace vexil::shell {

class CastSheetView : public QListView {
  Q_OBJECT

 public:
  explicit CastSheetView(QWidget* parent = nullptr);

  // Type-to-find: the first row from the current one on whose member name,
  // or position counted from 1, begins with what was typed lately.
  void keyboardSearch(const QString& search) override;

 signals:
  // The person moved to another thumbnail with the keyboard.
  void movedTo(const QModelIndex& index);
  // Enter or Return on a thumbnail.
  void chosen(const QModelIndex& index);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString typed_;
  QElapsedTimer sinceTyped_;
};

}  // namespace vexil::shell
