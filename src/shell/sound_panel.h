// The sound members of the open movie beside its pictures: a table of their
// facts (as vexil-export --list --kinds sounds gives them), and the chosen
// sound played through the machine's audio output, Space to play and stop.
// Without an audio device the panel says so and lists the sounds all the
// same. It follows the open movie, and reads its sounds only while shown.
#pragma once

#include <QWidget>
#include <span>

#include "shell/open_movie.h"
#include "viewer/movie_sounds.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace vexil::shell {

class SoundPlayer;

class SoundPanel : public QWidget {
  Q_OBJECT

 public:
  explicit SoundPanel(OpenMovie& movie, QWidget* parent = nullptr);
  ~SoundPanel() override;

  // Lists the open movie's sounds now if it changed since they were listed.
  void Refresh();

  int soundCount() const { return static_cast<int>(rows_.size()); }
  QTableWidget& table() { return *table_; }
  QString factsText() const;
  // False when the machine has no audio output.
  bool canPlay() const;
  bool playing() const;
  // A sound was started and has not been stopped yet.
  bool started() const;
  // Plays the chosen sound, or stops the one playing.
  void TogglePlay();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 signals:
  // The movie's sounds were listed (the count may be 0).
  void listed(int count);

 private:
  void ShowChosen();
  void Stop();
  void MovieChanged();

  OpenMovie& movie_;
  bool stale_ = true;
  QTableWidget* table_ = nullptr;
  QLabel* facts_ = nullptr;
  QPushButton* play_ = nullptr;
  // The open movie's rows as listed; empty until listed, and again once the
  // movie changes.
  std::span<const SoundRow> rows_;
  SoundPlayer& player_;
};

}  // namespace vexil::shell
