// The client area of the main window: a scroll area that paints the current
// picture (or the hint to click) and is the window host of the document's
// opening and stepping operations.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <cstddef>
#include <optional>

#include "document/viewer_document.h"
#include "document/viewer_host.h"
#include "shell/message_presenter.h"

namespace vexil::shell {

class PictureView : public QAbstractScrollArea, public ViewerHost {
  Q_OBJECT

 public:
  enum class Content { Nothing, Hint, Picture };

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

  // ViewerHost.
  void Show(std::string_view text, std::string_view caption, MessageStyle style) override;
  void SetBusy(bool busy) override;
  ClientSize GetClientSize() const override;
  void SetRange(std::int32_t xRange, std::int32_t yRange) override;
  void ScrollTo(std::int32_t x, std::int32_t y) override;
  void Invalidate(bool erase) override;
  void UpdateWindow() override;
  void SetTitle(std::string_view title) override;

 signals:
  void leftButtonPressed();
  void resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Identifies the blocks an image was made from.
  struct PictureKey {
    const void* header = nullptr;
    std::size_t headerSize = 0;
    const void* bits = nullptr;
    std::size_t bitsSize = 0;
    bool operator==(const PictureKey&) const = default;
  };

  // The image of the current picture, made once per picture; nullptr when
  // it cannot be made (reported once) or has no pixels.
  const QImage* CurrentImage();

  const ViewerDocument& doc_;
  MessagePresenter presenter_ = ShowMessageBox;
  std::optional<PictureKey> cachedKey_;
  std::optional<QImage> cachedImage_;
  int busyDepth_ = 0;
};

}  // namespace vexil::shell
