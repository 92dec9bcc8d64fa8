// The cast sheet's sounds: one cell per sound member of the open movie (a
// speaker, its position counted from 1, name and length), the chosen one's
// facts below, and Space on the cells to play and stop it. Without an
// audio device the sounds are listed all the same and the facts say so.
#pragma once

#include <QWidget>
#include <vector>

#include "document/viewer_document.h"
#include "viewer/movie_sounds.h"

class QLabel;
class QListView;
class QStandardItemModel;

namespace vexil::shell {

class SoundPlayer;

class SoundSheet : public QWidget {
  Q_OBJECT

 public:
  explicit SoundSheet(QWidget* parent = nullptr);

  // The movie changed (or closed): playing stops, and the sounds are read
  // again when next shown, so a movie whose sounds nobody looks at is not
  // decoded for them.
  void setMovie(const ViewerDocument& doc);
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

  const ViewerDocument* doc_ = nullptr;
  bool stale_ = false;
  QListView* list_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QLabel* facts_ = nullptr;
  SoundPlayer* player_ = nullptr;
  std::vector<SoundRow> rows_;
  std::vector<SoundMember> members_;
};

}  // namespace vexil::shell
