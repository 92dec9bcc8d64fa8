/*
 * Decodes a member into bytes_ and lets an audio sink pull them through a buffer. The sink's
 * existence is the state: Play creates it, Stop removes it, and stopped is emitted only if there
 * was one.
 */
#include "shell/sound_player.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

namespace vexil::shell {

// Devices are looked up once, here; one plugged in later does not change the answer.
SoundPlayer::SoundPlayer(QObject* parent)
    : QObject(parent), canPlay_(!QMediaDevices::audioOutputs().isEmpty()) {}

SoundPlayer::~SoundPlayer() {
  if (sink_) sink_->stop();
}

bool SoundPlayer::playing() const {
  return sink_ && sink_->state() == QAudio::ActiveState;
}

void SoundPlayer::Stop() {
  const bool was = sink_ != nullptr;
  if (sink_) sink_->stop();
  // The sink goes before the buffer it reads from.
  sink_.reset();
  buffer_.reset();
  if (was) emit stopped();
}

bool SoundPlayer::Play(const SoundMember& member) {
  Stop();
  if (!canPlay_) return false;
  const DecodedSound s = DecodeMember(member);
  if (!s.facts.problem.empty() || s.samples.empty()) return false;
  QAudioFormat format;
  format.setSampleRate(static_cast<int>(s.facts.writtenRate));
  format.setChannelCount(s.facts.channels);
  format.setSampleFormat(s.facts.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
  // WAV's convention is little-endian, as is every machine Qt plays on here.
  bytes_ = QByteArray(reinterpret_cast<const char*>(s.samples.data()),
                      static_cast<qsizetype>(s.samples.size()));
  // The buffer refers to bytes_ without copying, so the array must stay unchanged while the sound
  // plays.
  buffer_ = std::make_unique<QBuffer>(&bytes_);
  buffer_->open(QIODevice::ReadOnly);
  sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
  connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
    // Idle means the data has run out. Stop is queued because it deletes the sink that is still
    // sending this signal.
    if (state == QAudio::IdleState)
      QMetaObject::invokeMethod(
          this, [this] { Stop(); }, Qt::QueuedConnection);
  });
  sink_->start(buffer_.get());
  return true;
}

}  // namespace vexil::shell
