// The cast sheet's palettes: one cell per palette of the open movie (its
// own and the built-in tables its pictures use) with a swatch of its
// colours; the chosen one's colours in the Colour Table window, which saves
// it as .act, .gpl or .pal.
#pragma once

#include <QWidget>
#include <functional>
#include <span>
#include <vector>

#include "shell/open_movie.h"
#include "viewer/movie_palettes.h"

class QLabel;
class QListView;
class QPushButton;
class QStandardItemModel;

namespace vexil::shell {

class PaletteWindow;

class PaletteSheet : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSwatchEdge = 64;

  // Follows the open movie: when it changes its palettes are read once
  // shown.
  explicit PaletteSheet(OpenMovie& movie, QWidget* parent = nullptr);

  // Where saving a palette starts, asked each time (the folder last saved to).
  void setFolderGetter(std::function<QString()> getter) { folder_ = std::move(getter); }
  // Lists the palettes now if the movie changed since.
  void Refresh();

  int paletteCount() const { return static_cast<int>(palettes_.size()); }
  QListView& list() { return *list_; }
  QString label(int row) const;
  QString factsText() const;
  // The chosen palette's colours, saved from there; made on first use.
  PaletteWindow& colours();
  // Shows the chosen palette's colours in their window.
  void ShowColours();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowChosen();
  void MovieChanged();

  OpenMovie& movie_;
  bool stale_ = true;
  QString title_;
  std::function<QString()> folder_;
  QListView* list_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QLabel* facts_ = nullptr;
  QPushButton* open_ = nullptr;
  PaletteWindow* colours_ = nullptr;
  // The open movie's palettes as listed; empty until listed, and again once
  // the movie changes.
  std::span<const MoviePalette> palettes_;
};

// A square of the colours, entry 0 at the top left and 16 to a row at most;
// a palette without colours is drawn crossed out.
QImage PaletteSwatchImage(const std::vector<std::uint32_t>& colours, int edge);

}  // namespace vexil::shell
