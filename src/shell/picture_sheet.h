// The cast sheet's pictures: the thumbnails of the open movie's bitmap
// positions under a filter box with the count of matches. It follows the
// open movie (rows start over with another one, the picture on screen is the
// current cell) and asks for what the person does with a cell through its
// signals; the window answers them.
#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "shell/open_movie.h"
#include "shell/picture_view.h"

class QLabel;
class QLineEdit;
class QListView;

namespace vexil::shell {

class CastSheetModel;
class CastSheetView;

class PictureSheet : public QWidget {
  Q_OBJECT

 public:
  explicit PictureSheet(OpenMovie& movie, QWidget* parent = nullptr);

  CastSheetModel& model() { return *model_; }
  QListView& list();
  QLineEdit& filterBox() { return *filter_; }
  // "12 of 40" beside the filter while it hides some; empty otherwise.
  QString matchText() const;
  // The positions selected, increasing.
  std::vector<int> selectedPositions() const;
  // Keeps the current cell in view (after the sheet is shown again).
  void scrollToCurrent();

  // The thumbnails' longer side: small, medium (as the sheet starts) or
  // large; Ctrl and the wheel over the sheet step through them.
  static constexpr std::array<int, 3> kThumbnailEdges = {32, 64, 128};
  void setThumbnailEdge(int edge);
  int thumbnailEdge() const;
  // What alpha pictures are drawn over, as in the picture view.
  void setBackground(PictureView::Background background);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // A plain click or a move with the keyboard to a thumbnail.
  void showRequested(int position);
  // Enter or a double click on a thumbnail: shown, and the picture with it.
  void chosen(int position);
  // The right button over a thumbnail (or over none: -1).
  void contextMenuRequested(int position, QPoint globalAt);
  void thumbnailEdgeChanged(int edge);

 private:
  void MovieChanged(quint64 serial);
  void FollowPicture();
  void GiveFacts();
  void Filter(const QString& text);
  void ApplyCellSize();

  OpenMovie& movie_;
  CastSheetModel* model_ = nullptr;
  CastSheetView* list_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QLabel* matches_ = nullptr;
  class CellDelegate* delegate_ = nullptr;
};

}  // namespace vexil::shell
