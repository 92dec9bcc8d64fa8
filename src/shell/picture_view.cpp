#include "shell/picture_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "shell/dib_image.h"
#include "shell/picture_title.h"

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

void SetBarRange(QScrollBar* bar, std::int32_t range, int page) {
  bar->setRange(0, std::clamp(range, 0, kMaxScroll));
  bar->setSingleStep(kLineStep);
  bar->setPageStep(std::max(page, 1));
}

}  // namespace

PictureView::PictureView(const ViewerDocument& doc, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(doc) {
  // A first size change replaces these, as it always has.
  SetRange(200, 200);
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
  if (doc_.PicturePresent()) return Content::Picture;
  if (doc_.hCastData.present()) return Content::Hint;
  return Content::Nothing;
}

QString PictureView::HintText() {
  // The text has always begun and ended with a line break.
  return QStringLiteral("\n画像を見るにはウィンドウをマウスでクリックしてください。\n");
}

void PictureView::Show(std::string_view text, std::string_view caption, MessageStyle style) {
  presenter_(window(), FromUtf8(text), FromUtf8(caption), style);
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
  SetBarRange(horizontalScrollBar(), xRange, viewport()->width());
  SetBarRange(verticalScrollBar(), yRange, viewport()->height());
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
  const PictureKey key{doc_.hDibHeader.data(), doc_.hDibHeader.size(), doc_.hDibBits.data(),
                       doc_.hDibBits.size()};
  if (cachedKey_ != key) {
    cachedKey_ = key;
    cachedImage_ = DibToImage(doc_.hDibHeader.bytes(), doc_.hDibBits.bytes());
    // Reported after the paint: a modal box cannot run inside one.
    if (!cachedImage_)
      QMetaObject::invokeMethod(
          this, [this] { Show("表示の失敗", "", MessageStyle::IconHand); }, Qt::QueuedConnection);
  }
  if (!cachedImage_ || cachedImage_->isNull()) return nullptr;
  return &*cachedImage_;
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  switch (content()) {
    case Content::Picture:
      SetTitle(PictureTitle(doc_));
      if (const QImage* image = CurrentImage())
        painter.drawImage(QPoint(-horizontalScrollBar()->value(), -verticalScrollBar()->value()),
                          *image);
      break;
    case Content::Hint:
      painter.drawText(viewport()->rect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                       HintText());
      break;
    case Content::Nothing:
      break;
  }
}

void PictureView::mousePressEvent(QMouseEvent* event) {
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

}  // namespace vexil::shell
