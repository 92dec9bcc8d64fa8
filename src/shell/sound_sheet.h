// The cast sheet's sounds: one cell per sound member of the open movie (a
// speaker, its position counted from 1, name and length), the chosen one's
// facts below, and Space on the cells to play and stop it. Without an
// audio device the sounds are listed all the same and the facts say so.
#pragma once

#include <QWidget>
#include <span>

#include "shell/open_movie.h"
#include "viewer/movie_sounds.h"

class QLabel;
class QListView;
class QStandardItemModel;

namespace vexil::shell {

class SoundPlayer;

class SoundSheet : public QWidget {
  Q_OBJECT

 public:
  // Follows the open movie: when it changes the sounds are listed again
  // once shown, so a movie whose sounds nobody looks at is not decoded for
  // them.
  explicit SoundSheet(OpenMovie& movie, QWidget* parent = nullptr);

  // Lists the sounds now if the movie changed since.
  void Refresh();

  int soundCount() const { return static_cast<int>(rows_.size()); }
  QListView& list() { return *list_; }
  QString label(int row) const;
  QString factsText() const;
  bool canPlay() const;
  bool playing() const;
  // A sound was started and has not been stopped yet.
  bool started() const;
  // Plays the chosen sound, or stops the one playing.
  void TogglePlay();
  void Stop();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowChosen();
  void MovieChanged();

  OpenMovie& movie_;
  bool stale_ = true;
  QListView* list_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QLabel* facts_ = nullptr;
  SoundPlayer& player_;
  // The open movie's rows as listed; empty until listed, and again once the
  // movie changes.
  std::span<const SoundRow> rows_;
};

}  // namespace vexil::shell
