// View > Slideshow: the next picture at every interval, as a click would
// show it, until any key is pressed (that key does nothing else).
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace vexil::shell {

class Slideshow : public QObject {
  Q_OBJECT

 public:
  // `step` shows the next picture.
  explicit Slideshow(std::function<void()> step, QObject* parent = nullptr);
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

  std::function<void()> step_;
  QTimer timer_;
  bool running_ = false;
};

}  // namespace vexil::shell
