// One member of the cast sheet's text, script, media and shape pages: its
// facts, and below them its text in a read-only view (wrapped, selectable,
// copyable, in the fonts the member names) or its shape drawn.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

#include "members/cast_member.h"

class QLabel;
class QScrollArea;
class QStackedWidget;
class QTextDocument;
class QTextEdit;

namespace vexil::shell {

// The member's text as a document: one run of characters per span, in the
// span's font family and size where the member stores them (nothing else
// of its style is taken: the files do not confirm it).
std::unique_ptr<QTextDocument> MemberTextDocument(const text::RichText& text);

// The shape's SVG drawn at its size over white; a null image when the SVG
// cannot be drawn.
QImage DrawShape(const std::string& svg);

class MemberView : public QWidget {
  Q_OBJECT

 public:
  explicit MemberView(QWidget* parent = nullptr);

  // Shows the member, or that there is none chosen (`none`).
  void Show(const members::CastMember& member);
  void ShowNone(const QString& why);

  QString factsText() const;
  QTextEdit& textView() { return *text_; }
  // The shape as drawn; null unless a shape is shown.
  QImage shapeImage() const { return shape_; }

 private:
  QLabel* facts_ = nullptr;
  QStackedWidget* body_ = nullptr;
  QTextEdit* text_ = nullptr;
  QScrollArea* shapeArea_ = nullptr;
  QLabel* shapeLabel_ = nullptr;
  QWidget* blank_ = nullptr;
  QTextDocument* document_ = nullptr;  // the member's, a child of this view
  QImage shape_;
};

}  // namespace vexil::shell
