// View > Go To: a bitmap by its position (counted from 1, as the status bar
// and the cast sheet count), its ID, or its member name.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

#include "document/bitmap_facts.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace vexil::shell {

// Typed: a number is a position, anything else a name.
enum class GoToKind { Typed, Position, Id, Name };

// The position (counted from 0) that the text names among `bitmaps`
// positions with these facts: a position from 1; an ID (resource, chunk or
// member number); a member name, whole and without regard to case, else the
// first name beginning with it. Nothing, with why, when none does.
std::optional<int> FindGoToTarget(GoToKind kind, const QString& text,
                                  const std::vector<BitmapFacts>& facts, int bitmaps, QString& why);

class GoToDialog : public QDialog {
  Q_OBJECT

 public:
  GoToDialog(std::vector<BitmapFacts> facts, int bitmaps, QWidget* parent);
  QComboBox& kind() { return *kind_; }
  QLineEdit& text() { return *text_; }
  QLabel& problem() { return *problem_; }
  // The position chosen, once accepted.
  std::optional<int> chosen() const { return chosen_; }

  // Accepts only a text that names a bitmap; otherwise says why and stays.
  void accept() override;

 private:
  std::vector<BitmapFacts> facts_;
  int bitmaps_;
  QComboBox* kind_;
  QLineEdit* text_;
  QLabel* problem_;
  std::optional<int> chosen_;
};

}  // namespace vexil::shell
