/*
 * Shows one member as a label of facts above a stack of three pages: blank, text and shape. Show
 * begins with ShowNone, which clears the pages and turns to the blank one, and then fills the text
 * page or, when there is no text, the shape page. MemberTextDocument and DrawShape make what those
 * pages display and touch no widgets.
 */
#include "shell/member_view.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "members/shape_record.h"
#include "shell/member_facts_text.h"

namespace vexil::shell {

std::unique_ptr<QTextDocument> MemberTextDocument(const text::RichText& text) {
  auto document = std::make_unique<QTextDocument>();
  QTextCursor cursor(document.get());
  for (const text::TextSpan& span : text.spans) {
    // A fresh format for each span: a font or size it lacks falls back to the document's default
    // instead of carrying over from the span before.
    QTextCharFormat format;
    if (span.style && !span.style->font.empty())
      format.setFontFamilies({QString::fromStdString(span.style->font)});
    if (span.style && span.style->size > 0) format.setFontPointSize(span.style->size);
    cursor.insertText(QString::fromStdString(span.text), format);
  }
  return document;
}

QImage DrawShape(const std::string& svg) {
  QSvgRenderer renderer(QByteArray::fromStdString(svg));
  if (!renderer.isValid()) return {};
  // A shape is the size of the stage at most; the bound keeps a record
  // whose rect claims more from asking for an image larger than any stage.
  constexpr int kLargestEdge = 4096;
  // Each edge is limited on its own: 5000 x 300 becomes 4096 x 300.
  const QSize size = renderer.defaultSize().boundedTo(QSize(kLargestEdge, kLargestEdge));
  // An edge of zero would make a null image, which a painter cannot draw on.
  if (size.isEmpty()) return {};
  QImage image(size, QImage::Format_RGB32);
  // A new QImage starts with undefined pixels, and the shape need not cover them all.
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

MemberView::MemberView(QWidget* parent) : QWidget(parent) {
  facts_ = new QLabel;
  facts_->setObjectName(QStringLiteral("memberFacts"));
  facts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Names and notes come from the movie; with Qt's automatic format, text that looks like markup
  // would be rendered instead of shown as it stands.
  facts_->setTextFormat(Qt::PlainText);
  facts_->setWordWrap(true);
  facts_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // A long line of facts (a style run list) wraps within the sheet instead
  // of widening it.
  facts_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  text_ = new QTextEdit;
  text_->setObjectName(QStringLiteral("memberText"));
  text_->setReadOnly(true);
  text_->setLineWrapMode(QTextEdit::WidgetWidth);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  shapeLabel_ = new QLabel;
  shapeLabel_->setObjectName(QStringLiteral("memberShape"));
  shapeLabel_->setAlignment(Qt::AlignCenter);
  shapeArea_ = new QScrollArea;
  shapeArea_->setWidget(shapeLabel_);
  // Lets the label fill the area, so a small shape sits in the centre, while one larger than the
  // area scrolls.
  shapeArea_->setWidgetResizable(true);
  blank_ = new QWidget;
  body_ = new QStackedWidget;
  body_->addWidget(blank_);
  body_->addWidget(text_);
  body_->addWidget(shapeArea_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(facts_);
  layout->addWidget(body_, 1);
  ShowNone(QString());
}

void MemberView::ShowNone(const QString& why) {
  facts_->setText(why);
  text_->clear();
  shape_ = QImage();
  shapeLabel_->clear();
  body_->setCurrentWidget(blank_);
}

void MemberView::Show(const members::CastMember& member) {
  // Clears what the last member left, so one with neither text nor shape shows its facts alone and
  // shapeImage() is null.
  ShowNone(MemberFactsText(member));
  if (member.text) {
    std::unique_ptr<QTextDocument> document = MemberTextDocument(*member.text);
    // This view owns the documents it shows; the previous one goes once the
    // text view no longer holds it.
    document->setParent(this);
    // The view is now the document's parent and will delete it, so the unique_ptr has to let go.
    // The previous pointer is null the first time.
    QTextDocument* previous = std::exchange(document_, document.release());
    text_->setDocument(document_);
    if (previous) previous->deleteLater();
    body_->setCurrentWidget(text_);
  } else if (member.shape) {
    shape_ = DrawShape(members::ShapeSvg(*member.shape));
    shapeLabel_->setPixmap(QPixmap::fromImage(shape_));
    body_->setCurrentWidget(shapeArea_);
  }
}

QString MemberView::factsText() const {
  return facts_->text();
}

}  // namespace vexil::shell
