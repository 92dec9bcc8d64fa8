// The sound members of the open movie beside its pictures: a table of their
// facts (as vexil-export --list --kinds sounds gives them), and the chosen
// sound played through the machine's audio output, Space to play and stop.
// Without an audio device the panel says so and lists the sounds all the
// same.
#pragma once

#include <QWidget>
#include <vector>

#include "document/viewer_document.h"
#include "sound/sound_facts.h"
#include "viewer/movie_sounds.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace vexil::shell {

class SoundPlayer;

class SoundPanel : public QWidget {
  Q_OBJECT

 public:
  explicit SoundPanel(QWidget* parent = nullptr);
  ~SoundPanel() override;

  // Lists the sounds of the movie the document holds (none when it holds
  // no movie); playing stops.
  void SetMovie(const ViewerDocument& doc);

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

 signals:
  // The movie's sounds were listed (the count may be 0).
  void listed(int count);

 private:
  void ShowChosen();
  void Stop();

  QTableWidget* table_ = nullptr;
  QLabel* facts_ = nullptr;
  QPushButton* play_ = nullptr;
  std::vector<SoundRow> rows_;
  // The stored parts; a sound is decoded again when played, so that a movie
  // of many long sounds holds one decoded at a time.
  std::vector<SoundMember> members_;
  SoundPlayer* player_ = nullptr;
};

}  // namespace vexil::shell
