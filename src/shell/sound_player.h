// Plays one decoded sound member at a time through the machine's default
// audio output. A sound is decoded when played, so a movie of many long
// sounds holds one decoded at a time.
#pragma once

#include <QByteArray>
#include <QObject>
#include <memory>

#include "viewer/movie_sounds.h"

class QAudioSink;
class QBuffer;

namespace vexil::shell {

class SoundPlayer : public QObject {
  Q_OBJECT

 public:
  explicit SoundPlayer(QObject* parent = nullptr);
  ~SoundPlayer() override;

  // False when the machine has no audio output.
  bool canPlay() const { return canPlay_; }
  // Started and not yet stopped or run out.
  bool started() const { return sink_ != nullptr; }
  bool playing() const;
  // False when there is no device or the member gives no samples.
  bool Play(const SoundMember& member);
  void Stop();

 signals:
  // Playing ended, by Stop or by running out.
  void stopped();

 private:
  bool canPlay_ = false;
  std::unique_ptr<QAudioSink> sink_;
  std::unique_ptr<QBuffer> buffer_;
  QByteArray bytes_;
};

}  // namespace vexil::shell
