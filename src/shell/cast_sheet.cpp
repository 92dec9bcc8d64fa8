#include "shell/cast_sheet.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "shell/sound_player.h"

namespace vexil::shell {

CastSheet::CastSheet(OpenMovie& movie, QWidget* parent) : QWidget(parent), movie_(movie) {
  pages_ = new QStackedWidget;
  kindBox_ = new QComboBox;
  kindBox_->setObjectName(QStringLiteral("castKind"));
  // Chosen by mouse only: with the focus it would take the stepping keys
  // (Space would open it, Left and Right change the kind).
  kindBox_->setFocusPolicy(Qt::NoFocus);
  for (const SheetKind& kind : SheetKinds()) {
    pages_->addWidget(kind.makePage(movie_));
    kindBox_->addItem(kind.label);
  }
  // Return and Enter in its open list choose the kind there, and are not
  // also the window's next picture.
  kindBox_->view()->installEventFilter(this);
  ShowPage(0);
  connect(kindBox_, &QComboBox::currentIndexChanged, this, &CastSheet::ShowPage);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(kindBox_);
  layout->addWidget(pages_, 1);
}

bool CastSheet::showKind(const QString& label) {
  const int kind = kindBox_->findText(label);
  if (kind < 0) return false;
  kindBox_->setCurrentIndex(kind);
  return true;
}

bool CastSheet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == kindBox_->view() && event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) event->accept();
  }
  return QWidget::eventFilter(watched, event);
}

void CastSheet::ShowPage(int kind) {
  // A sound playing from the page left behind stops with it.
  movie_.player().Stop();
  // Only the kind shown asks for room, so the sheet keeps the width that the
  // pictures have always had.
  for (int page = 0; page < pages_->count(); ++page) {
    const QSizePolicy::Policy policy = page == kind ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    pages_->widget(page)->setSizePolicy(policy, policy);
  }
  pages_->setCurrentIndex(kind);
  if (QWidget* shown = pages_->currentWidget(); shown && isVisible()) shown->setFocus();
}

}  // namespace vexil::shell
