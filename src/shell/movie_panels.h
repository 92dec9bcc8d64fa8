// The two lines of text that describe the open movie's picture: the Picture
// Facts panel and the status bar's line. Each follows the open movie (and
// the line the zoom too) by itself.
#pragma once

#include <QLabel>

#include "shell/open_movie.h"

namespace vexil::shell {

class PictureView;

// Every fact of the picture on screen (or of the one that could not be
// shown), with the file name Export All would give it; what the window
// shows otherwise.
class FactsPanel : public QLabel {
  Q_OBJECT

 public:
  explicit FactsPanel(OpenMovie& movie, QWidget* parent = nullptr);
  void refresh();

 private:
  OpenMovie& movie_;
};

// "Position 3 of 40 bitmaps · ID 12 · 64×48 · 8-bit · System - Mac · 100 %".
class StatusLine : public QLabel {
  Q_OBJECT

 public:
  StatusLine(OpenMovie& movie, const PictureView& view, QWidget* parent = nullptr);
  void refresh();

 private:
  OpenMovie& movie_;
  const PictureView& view_;
};

}  // namespace vexil::shell
