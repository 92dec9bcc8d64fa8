// View > Slideshow: the next picture at every interval, as a click would
// show it, until any key is pressed in the window (that key does nothing
// else; keys of a message box shown meanwhile go to the box).
#pragma once

#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace vexil::shell {

class Slideshow : public QObject {
  Q_OBJECT

 public:
  // `step` shows the next picture in `window`.
  Slideshow(std::function<void()> step, QWidget* window);
  ~Slideshow() override;

  void start(int intervalMs);
  void stop();
  bool running() const { return running_; }
  int interval() const { return timer_.interval(); }

 signals:
  void stopped();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Tick();
  // Whether a key event sent to `receiver` is one pressed in the window.
  bool InWindow(QObject* receiver) const;

  QWidget* window_;
  std::function<void()> step_;
  QTimer timer_;
  bool running_ = false;
};

}  // namespace vexil::shell
