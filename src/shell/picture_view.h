// The client area of the main window: a scroll area that paints the current
// picture (or the hint to click) and is the window host of the document's
// opening and stepping operations.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/viewer_document.h"
#include "document/viewer_host.h"
#include "shell/message_presenter.h"

namespace vexil::shell {

class PictureView : public QAbstractScrollArea, public ViewerHost {
  Q_OBJECT

 public:
  enum class Content { Nothing, Hint, Picture };
  // What fills the client area around and behind the picture. White is the
  // platform's own background, as the view has always had.
  enum class Background { White, Grey, Checkerboard };

  PictureView(const ViewerDocument& doc, QWidget* parent);
  ~PictureView() override;

  void setMessagePresenter(MessagePresenter presenter) { presenter_ = std::move(presenter); }

  // Drops the image made from the document's picture. The window calls it
  // around every operation that may replace the picture, since new blocks
  // can reuse the addresses of released ones.
  void ForgetPicture();

  // What a paint shows for the document as it is now.
  Content content() const;
  // The hint drawn while a movie is open and no picture has been built.
  static QString HintText();
  // What an empty window says before any movie is open.
  static QString EmptyWindowText();
  // The picture the document holds is not to be drawn: the last step could
  // not build its own and left another movie's or position's behind.
  void setPictureHidden(bool hidden);
  // What a paint of a picture puts in the title; PictureTitle when unset.
  void setTitleMaker(std::function<QString()> maker) { titleMaker_ = std::move(maker); }
  // How many failure messages (IconHand) the view has shown, so that an
  // operation can tell whether it failed.
  int failuresShown() const { return failuresShown_; }

  // The picture on screen as an image (null when there is none), for copying
  // and dragging it out.
  QImage currentImage();

  // Zoom: 1 draws the picture pixel for pixel as it always was; other
  // factors scale it by nearest neighbour. Fitting follows size changes
  // until another factor is chosen.
  double zoom() const { return zoom_; }
  bool fitting() const { return fitting_; }
  void setZoom(double factor);
  void zoomIn();
  void zoomOut();
  void fitToWindow();
  Background background() const { return background_; }
  void setBackground(Background background);
  // The picture's size on screen at the current zoom.
  QSize zoomedSize() const;
  // Where the picture's top-left pixel is drawn in the viewport: scrolled,
  // and centred along a side where the picture is smaller than the window.
  QPoint pictureOrigin() const;
  // The picture pixel under a viewport point; nothing off the picture.
  std::optional<QPoint> pixelAt(QPoint viewportPoint) const;
  // Zoom in or out by one step keeping the picture point under `anchor`
  // (viewport coordinates) where it is.
  void zoomInAt(QPoint anchor);
  void zoomOutAt(QPoint anchor);
  void zoomAbout(double factor, QPoint anchor);
  // Tells (pointerOverPixel) of the pixel now under a pointer that has not
  // moved, after the picture moved or changed beneath it.
  void ReportPointer();

  // How the person is asked which of several movies in a file to open;
  // tests put a fake in its place.
  using MovieChooser = std::function<std::optional<std::size_t>(
      QWidget* parent, const std::vector<std::string>& choices,
      const std::vector<std::string>& problems)>;
  void setMovieChooser(MovieChooser chooser) { movieChooser_ = std::move(chooser); }
  // Whether the person declined a choice of movies since the last call:
  // then the open changed nothing.
  bool takeChoiceDeclined() { return std::exchange(choiceDeclined_, false); }
  // A reason the shell knows for what goes wrong next (the file is missing,
  // the file is no movie), added to the failure messages of the operation
  // that follows; cleared by the window after it. The reason is worked out
  // only when a failure is shown.
  // `caption`, when it gives one, replaces the box's caption for failures
  // the seed's messages do not fit (no movie at all, no file).
  void setContext(QString fileName, std::function<QString()> reason,
                  std::function<QString()> caption = nullptr);

  // ViewerHost.
  void Show(std::string_view text, std::string_view caption, MessageStyle style) override;
  void SetBusy(bool busy) override;
  ClientSize GetClientSize() const override;
  void SetRange(std::int32_t xRange, std::int32_t yRange) override;
  void ScrollTo(std::int32_t x, std::int32_t y) override;
  void Invalidate(bool erase) override;
  void UpdateWindow() override;
  void SetTitle(std::string_view title) override;
  std::optional<std::size_t> ChooseMovie(const std::vector<std::string>& choices,
                                         const std::vector<std::string>& problems) override;

 signals:
  void leftButtonPressed();
  void resized();
  // A left-button drag began over the picture.
  void dragOutRequested();
  // The pointer moved over the viewport: the picture pixel under it, or
  // nothing when it is off the picture or has left.
  void pointerOverPixel(std::optional<QPoint> pixel);
  // The zoom factor changed (a key, the wheel, fitting to a new size).
  void zoomChanged(double factor);
  // The right button asked for the picture's menu, at a global point.
  void contextMenuRequested(QPoint globalAt);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // Identifies the blocks an image was made from.
  struct PictureKey {
    const void* header = nullptr;
    std::size_t headerSize = 0;
    const void* bits = nullptr;
    std::size_t bitsSize = 0;
    const void* alpha = nullptr;
    bool operator==(const PictureKey&) const = default;
  };

  // The image of the current picture, made once per picture; nullptr when
  // it cannot be made (reported once) or has no pixels.
  const QImage* CurrentImage();
  // The scroll ranges: those the document asked for at zoom 1, the zoomed
  // picture's excess over the client area otherwise.
  void ApplyRanges();
  void PaintBackground(QPainter& painter);
  // The space left around a picture smaller than the viewport, split evenly.
  QPoint CentringOffset() const;
  void SetZoomFactor(double factor);

  const ViewerDocument& doc_;
  MessagePresenter presenter_ = ShowMessageBox;
  std::optional<PictureKey> cachedKey_;
  std::optional<QImage> cachedImage_;
  int busyDepth_ = 0;
  QPoint pressAt_;
  std::int32_t askedRangeX_ = 0;
  std::int32_t askedRangeY_ = 0;
  double zoom_ = 1;
  bool fitting_ = false;
  bool pictureHidden_ = false;
  std::function<QString()> titleMaker_;
  int failuresShown_ = 0;
  Background background_ = Background::White;
  MovieChooser movieChooser_;
  bool choiceDeclined_ = false;
  QString contextFile_;
  std::function<QString()> contextReason_;
  std::function<QString()> contextCaption_;
};

}  // namespace vexil::shell
