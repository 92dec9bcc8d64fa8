#include "shell/slideshow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWindow>

namespace vexil::shell {

Slideshow::Slideshow(std::function<void()> step, QWidget* window)
    : QObject(window), window_(window), step_(std::move(step)) {
  // One shot at a time: a step that shows a message box does not let the
  // next ones pile up behind it.
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &Slideshow::Tick);
}

Slideshow::~Slideshow() {
  if (running_) QCoreApplication::instance()->removeEventFilter(this);
}

void Slideshow::start(int intervalMs) {
  timer_.setInterval(std::max(intervalMs, 1));
  if (!running_) QCoreApplication::instance()->installEventFilter(this);
  running_ = true;
  timer_.start();
}

void Slideshow::stop() {
  if (!running_) return;
  running_ = false;
  timer_.stop();
  QCoreApplication::instance()->removeEventFilter(this);
  emit stopped();
}

void Slideshow::Tick() {
  if (!running_) return;
  step_();
  if (running_) timer_.start();
}

bool Slideshow::InWindow(QObject* receiver) const {
  // Key events reach the platform window before its widgets.
  if (auto* widget = qobject_cast<QWidget*>(receiver)) return widget->window() == window_;
  if (auto* platform = qobject_cast<QWindow*>(receiver)) return platform == window_->windowHandle();
  return false;
}

bool Slideshow::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      !InWindow(watched))
    return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Claimed, so that no menu shortcut runs for the key that stops us.
      event->accept();
      return true;
    case QEvent::KeyPress: {
      // Modifiers alone (the Ctrl of a Ctrl+key) wait for the key itself.
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
          key == Qt::Key_Meta)
        return false;
      stop();
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace vexil::shell
