#include "shell/about_dialog.h"

#include <QFontMetrics>
#include <QRect>

#include "shell/app_icon.h"

namespace vexil::shell {

namespace {

// The box keeps its template's layout, given in dialog units: a quarter of
// the font's average character width across, an eighth of its height down.
class DialogUnits {
 public:
  explicit DialogUnits(const QFontMetrics& metrics)
      : x_(metrics.averageCharWidth()), y_(metrics.height()) {}
  QRect Rect(int left, int top, int width, int height) const {
    return {left * x_ / 4, top * y_ / 8, width * x_ / 4, height * y_ / 8};
  }

 private:
  int x_;
  int y_;
};

void Recess(QFrame& panel, const QRect& rect) {
  panel.setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel.setLineWidth(2);
  panel.setGeometry(rect);
}

void Line(QLabel& label, const QString& text, const QRect& rect) {
  label.setText(text);
  label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label.setGeometry(rect);
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Vexil"));
  setModal(true);
  const DialogUnits du(fontMetrics());
  setFixedSize(du.Rect(0, 0, 184, 99).size());

  Recess(titlePanel_, du.Rect(40, 9, 120, 42));
  Recess(creditPanel_, du.Rect(6, 57, 155, 12));
  // The lines are a little wider than in the template, whose system font
  // was narrower than today's.
  Line(credit_, QStringLiteral("Director movie viewer"), du.Rect(18, 59, 140, 9));
  Line(title_, QStringLiteral("Vexil"), du.Rect(45, 14, 109, 9));
  Line(version_, QStringLiteral("for Windows Version 2.0"), du.Rect(57, 26, 100, 9));
  Line(rights_, QStringLiteral("(C) 2026 Vexil developers"), du.Rect(50, 38, 108, 9));

  icon_.setPixmap(AppIcon().pixmap(32, 32));
  const QRect iconArea = du.Rect(10, 17, 16, 14);
  icon_.setGeometry(QRect(iconArea.topLeft(), QSize(32, 32)));

  ok_.setText(QStringLiteral("OK"));
  ok_.setDefault(true);
  ok_.setGeometry(du.Rect(68, 75, 37, 20));
  connect(&ok_, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace vexil::shell
