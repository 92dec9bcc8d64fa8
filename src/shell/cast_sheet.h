// The cast sheet: the open movie's members of one kind at a time, the kind
// chosen above them. Each kind is a row of SheetKinds (its label and the
// page that lists it, a widget that follows the open movie by itself), so a
// new kind is a page of its own and one row there.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "shell/open_movie.h"

class QComboBox;
class QStackedWidget;

namespace vexil::shell {

struct SheetKind {
  QString label;
  std::function<QWidget*(OpenMovie& movie)> makePage;
};

// Pictures first, as the sheet has always opened.
const std::vector<SheetKind>& SheetKinds();

class CastSheet : public QWidget {
  Q_OBJECT

 public:
  explicit CastSheet(OpenMovie& movie, QWidget* parent = nullptr);

  QComboBox& kindBox() { return *kindBox_; }
  // The page of a kind by its type, the first of it.
  template <class Page>
  Page& page() const {
    return *findChild<Page*>();
  }
  // Chooses the kind whose label this is; false when none has it.
  bool showKind(const QString& label);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPage(int kind);

  OpenMovie& movie_;
  QComboBox* kindBox_ = nullptr;
  QStackedWidget* pages_ = nullptr;
};

}  // namespace vexil::shell
