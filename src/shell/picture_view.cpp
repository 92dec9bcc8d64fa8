#include "shell/picture_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "shell/dib_image.h"
#include "shell/movie_chooser.h"
#include "shell/picture_title.h"
#include "shell/zoom.h"

namespace vexil::shell {

namespace {

// Scroll bar positions of the platform the viewer was made for are 16-bit.
constexpr std::int32_t kMaxScroll = 32767;
// Positions and ranges are in pixels; a line (an arrow key, a wheel notch
// moves three) is 16 of them, so that large pictures scroll at a usable pace.
constexpr int kLineStep = 16;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void SetBarRange(QScrollBar* bar, std::int32_t range, int page, std::int32_t limit = kMaxScroll) {
  bar->setRange(0, std::clamp(range, 0, limit));
  bar->setSingleStep(kLineStep);
  bar->setPageStep(std::max(page, 1));
}

}  // namespace

PictureView::PictureView(const ViewerDocument& doc, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(doc), movieChooser_(RunMovieChooser) {
  // A first size change replaces these, as it always has.
  SetRange(200, 200);
  // For the pixel under the pointer, without a button held.
  viewport()->setMouseTracking(true);
}

PictureView::~PictureView() {
  while (busyDepth_ > 0) SetBusy(false);
}

void PictureView::ForgetPicture() {
  cachedKey_.reset();
  cachedImage_.reset();
  viewport()->update();
}

PictureView::Content PictureView::content() const {
  if (doc_.PicturePresent()) return pictureHidden_ ? Content::Nothing : Content::Picture;
  if (doc_.hCastData.present()) return Content::Hint;
  return Content::Nothing;
}

QString PictureView::HintText() {
  // The text has always begun and ended with a line break.
  return QStringLiteral("\n画像を見るにはウィンドウをマウスでクリックしてください。\n");
}

QString PictureView::EmptyWindowText() {
  return QStringLiteral(
      "No movie open.\n\nFile \u25b8 Open (Ctrl+O) opens a Director movie, a projector or a "
      "disc image;\nor drop one on this window.");
}

void PictureView::setPictureHidden(bool hidden) {
  if (hidden == pictureHidden_) return;
  pictureHidden_ = hidden;
  ForgetPicture();
  ApplyRanges();
}

QImage PictureView::currentImage() {
  if (content() != Content::Picture) return {};
  const QImage* image = CurrentImage();
  return image ? *image : QImage();
}

void PictureView::SetZoomFactor(double factor) {
  if (factor == zoom_) return;
  zoom_ = factor;
  emit zoomChanged(zoom_);
}

void PictureView::setZoom(double factor) {
  fitting_ = false;
  SetZoomFactor(std::clamp(factor, kZoomSteps.front(), kZoomSteps.back()));
  ApplyRanges();
  viewport()->update();
  ReportPointer();
}

void PictureView::zoomIn() {
  setZoom(ZoomInFrom(zoom_));
}

void PictureView::zoomOut() {
  setZoom(ZoomOutFrom(zoom_));
}

void PictureView::fitToWindow() {
  fitting_ = true;
  SetZoomFactor(
      FitFactor(doc_.PicWidth, doc_.PicHeight, viewport()->width(), viewport()->height()));
  ApplyRanges();
  viewport()->update();
  ReportPointer();
}

void PictureView::setBackground(Background background) {
  background_ = background;
  viewport()->update();
}

QSize PictureView::zoomedSize() const {
  const auto scaled = [this](std::int16_t length) {
    return length > 0 ? static_cast<int>(std::ceil(length * zoom_)) : 0;
  };
  return {scaled(doc_.PicWidth), scaled(doc_.PicHeight)};
}

QPoint PictureView::CentringOffset() const {
  if (content() != Content::Picture) return {};
  const QSize size = zoomedSize();
  return {std::max(0, (viewport()->width() - size.width()) / 2),
          std::max(0, (viewport()->height() - size.height()) / 2)};
}

QPoint PictureView::pictureOrigin() const {
  return CentringOffset() - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

std::optional<QPoint> PictureView::pixelAt(QPoint viewportPoint) const {
  if (content() != Content::Picture || doc_.PicWidth <= 0 || doc_.PicHeight <= 0)
    return std::nullopt;
  const QPointF at = QPointF(viewportPoint - pictureOrigin()) / zoom_;
  const int x = static_cast<int>(std::floor(at.x()));
  const int y = static_cast<int>(std::floor(at.y()));
  if (x < 0 || y < 0 || x >= doc_.PicWidth || y >= doc_.PicHeight) return std::nullopt;
  return QPoint(x, y);
}

void PictureView::zoomInAt(QPoint anchor) {
  zoomAbout(ZoomInFrom(zoom_), anchor);
}

void PictureView::zoomOutAt(QPoint anchor) {
  zoomAbout(ZoomOutFrom(zoom_), anchor);
}

void PictureView::zoomAbout(double factor, QPoint anchor) {
  // The picture point under the anchor, in picture pixels: the middle of
  // the pixel there, so that rounding to whole screen pixels afterwards
  // cannot leave the pointer on its neighbour.
  const std::optional<QPoint> pixel = pixelAt(anchor);
  const QPointF point =
      pixel ? QPointF(*pixel) + QPointF(0.5, 0.5) : QPointF(anchor - pictureOrigin()) / zoom_;
  setZoom(factor);
  const QPointF drawn = point * zoom_ + QPointF(CentringOffset());
  ScrollTo(static_cast<std::int32_t>(std::lround(drawn.x() - anchor.x())),
           static_cast<std::int32_t>(std::lround(drawn.y() - anchor.y())));
}

void PictureView::setContext(QString fileName, std::function<QString()> reason,
                             std::function<QString()> caption) {
  contextFile_ = std::move(fileName);
  contextReason_ = std::move(reason);
  contextCaption_ = std::move(caption);
}

void PictureView::Show(std::string_view text, std::string_view caption, MessageStyle style) {
  QString shown = FromUtf8(text);
  QString title = FromUtf8(caption);
  // A failure says why in English below the message it has always shown.
  if (style == MessageStyle::IconHand) {
    ++failuresShown_;
    // What the shell knows of the file itself (missing, a folder, no movie)
    // comes first; otherwise the reader's or builder's reason.
    QString reason = contextReason_ ? contextReason_() : QString();
    if (reason.isEmpty()) reason = FromUtf8(doc_.Reason);
    const QString file = contextFile_.isEmpty() ? FromUtf8(doc_.FileTitle) : contextFile_;
    if (!reason.isEmpty())
      shown +=
          QStringLiteral("\n\n%1: %2").arg(file.isEmpty() ? QStringLiteral("Vexil") : file, reason);
    if (contextCaption_)
      if (const QString said = contextCaption_(); !said.isEmpty()) title = said;
  }
  presenter_(window(), shown, title, style);
}

std::optional<std::size_t> PictureView::ChooseMovie(const std::vector<std::string>& choices,
                                                    const std::vector<std::string>& problems) {
  if (choices.empty()) return std::nullopt;
  std::optional<std::size_t> chosen = movieChooser_(window(), choices, problems);
  if (!chosen) choiceDeclined_ = true;
  return chosen;
}

void PictureView::SetBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++busyDepth_;
  } else if (busyDepth_ > 0) {
    QApplication::restoreOverrideCursor();
    --busyDepth_;
  }
}

ClientSize PictureView::GetClientSize() const {
  return {viewport()->width(), viewport()->height()};
}

void PictureView::SetRange(std::int32_t xRange, std::int32_t yRange) {
  askedRangeX_ = xRange;
  askedRangeY_ = yRange;
  if (fitting_)
    SetZoomFactor(
        FitFactor(doc_.PicWidth, doc_.PicHeight, viewport()->width(), viewport()->height()));
  ApplyRanges();
}

void PictureView::ApplyRanges() {
  if (zoom_ == 1 || content() != Content::Picture) {
    SetBarRange(horizontalScrollBar(), askedRangeX_, viewport()->width());
    SetBarRange(verticalScrollBar(), askedRangeY_, viewport()->height());
    return;
  }
  // A zoomed picture can be larger than 16-bit positions reach.
  const QSize size = zoomedSize();
  constexpr std::int32_t kNoLimit = std::numeric_limits<int>::max();
  SetBarRange(horizontalScrollBar(), size.width() - viewport()->width(), viewport()->width(),
              kNoLimit);
  SetBarRange(verticalScrollBar(), size.height() - viewport()->height(), viewport()->height(),
              kNoLimit);
}

void PictureView::ScrollTo(std::int32_t x, std::int32_t y) {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  h->setValue(std::clamp(x, h->minimum(), h->maximum()));
  v->setValue(std::clamp(y, v->minimum(), v->maximum()));
}

void PictureView::Invalidate(bool) {
  // Qt always fills the viewport's background before a paint.
  viewport()->update();
}

void PictureView::UpdateWindow() {
  viewport()->repaint();
}

void PictureView::SetTitle(std::string_view title) {
  window()->setWindowTitle(FromUtf8(title));
}

const QImage* PictureView::CurrentImage() {
  const std::span<const std::uint8_t> alpha = doc_.PictureAlpha();
  const PictureKey key{doc_.hDibHeader.data(), doc_.hDibHeader.size(), doc_.hDibBits.data(),
                       doc_.hDibBits.size(), alpha.data()};
  if (cachedKey_ != key) {
    cachedKey_ = key;
    cachedImage_ = DibToImage(doc_.hDibHeader.bytes(), doc_.hDibBits.bytes(), alpha);
    // Reported after the paint: a modal box cannot run inside one.
    if (!cachedImage_)
      QMetaObject::invokeMethod(
          this, [this] { Show("表示の失敗", "", MessageStyle::IconHand); }, Qt::QueuedConnection);
  }
  if (!cachedImage_ || cachedImage_->isNull()) return nullptr;
  return &*cachedImage_;
}

void PictureView::PaintBackground(QPainter& painter) {
  switch (background_) {
    case Background::White:
      break;  // the viewport's own fill
    case Background::Grey:
      painter.fillRect(viewport()->rect(), QColor(0x80, 0x80, 0x80));
      break;
    case Background::Checkerboard: {
      constexpr int kSquare = 8;
      painter.fillRect(viewport()->rect(), QColor(0xFF, 0xFF, 0xFF));
      for (int y = 0; y < viewport()->height(); y += kSquare)
        for (int x = (y / kSquare) % 2 * kSquare; x < viewport()->width(); x += 2 * kSquare)
          painter.fillRect(x, y, kSquare, kSquare, QColor(0xCC, 0xCC, 0xCC));
      break;
    }
  }
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  PaintBackground(painter);
  const QPoint origin = pictureOrigin();
  switch (content()) {
    case Content::Picture:
      if (titleMaker_)
        window()->setWindowTitle(titleMaker_());
      else
        SetTitle(PictureTitle(doc_));
      if (const QImage* image = CurrentImage()) {
        if (zoom_ == 1) {
          painter.drawImage(origin, *image);
        } else {
          // No smooth transformation: every pixel becomes a block.
          painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
          painter.drawImage(QRectF(origin, QSizeF(image->width() * zoom_, image->height() * zoom_)),
                            *image);
        }
      }
      break;
    case Content::Hint:
      painter.drawText(viewport()->rect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                       HintText());
      break;
    case Content::Nothing:
      // Not a picture that failed: nothing is open yet.
      if (!doc_.hCastData.present() && !doc_.PicturePresent())
        painter.drawText(viewport()->rect().adjusted(16, 16, -16, -16),
                         Qt::AlignCenter | Qt::TextWordWrap, EmptyWindowText());
      break;
  }
}

void PictureView::mousePressEvent(QMouseEvent* event) {
  pressAt_ = event->position().toPoint();
  if (event->button() == Qt::LeftButton) emit leftButtonPressed();
}

// The window never asked for double clicks, so the second press of one is
// just another press.
void PictureView::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);
}

void PictureView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  emit resized();
}

void PictureView::wheelEvent(QWheelEvent* event) {
  // Ctrl and the wheel zoom about the pointer, as image viewers do; the
  // plain wheel scrolls as it always has.
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  const int notches = event->angleDelta().y();
  if (notches == 0) return;
  const QPoint at = event->position().toPoint();
  notches > 0 ? zoomInAt(at) : zoomOutAt(at);
  event->accept();
}

void PictureView::ReportPointer() {
  const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
  if (viewport()->rect().contains(pointer)) emit pointerOverPixel(pixelAt(pointer));
}

void PictureView::scrollContentsBy(int, int) {
  viewport()->update();
  ReportPointer();
}

bool PictureView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Leave) emit pointerOverPixel(std::nullopt);
  return QAbstractScrollArea::viewportEvent(event);
}

void PictureView::contextMenuEvent(QContextMenuEvent* event) {
  emit contextMenuRequested(event->globalPos());
  event->accept();
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
  emit pointerOverPixel(pixelAt(event->position().toPoint()));
  // A drag with the picture on screen takes it out as a file; the press that
  // began it has stepped already, as every press does.
  if (!(event->buttons() & Qt::LeftButton) || content() != Content::Picture) return;
  if ((event->position().toPoint() - pressAt_).manhattanLength() <
      QApplication::startDragDistance())
    return;
  emit dragOutRequested();
}

}  // namespace vexil::shell
