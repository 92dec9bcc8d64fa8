/*
 * Lists the open movie's palettes as swatches and passes the chosen one to a separate colour
 * window. A change of movie only marks the list stale; the palettes are read when the sheet is
 * next visible, through Refresh. List rows and palettes_ share one index, which ShowChosen and
 * ShowColours use to get from the current row to its palette. palettes_ is a view of storage that
 * OpenMovie owns, so it must be replaced at every movieChanged.
 */
#include "shell/palette_sheet.h"

#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "shell/palette_window.h"

namespace vexil::shell {

QImage PaletteSwatchImage(const std::vector<std::uint32_t>& colours, int edge) {
  QImage image(edge, edge, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  if (colours.empty()) {
    painter.setPen(QPen(Qt::gray, 2));
    painter.drawLine(0, 0, edge, edge);
    painter.drawLine(edge, 0, 0, edge);
    return image;
  }
  const int count = static_cast<int>(colours.size());
  // A square of cells, 16 to a row at most as the Colour Table has them, so
  // that a table of a few colours is not drawn as thin strips.
  int columns = 1;
  while (columns < PaletteSwatches::kColumns && columns * columns < count) ++columns;
  const int rows = (count + columns - 1) / columns;
  // Both edges of a cell come from the same division, so neighbours meet without gaps or overlap:
  // with 3 columns on an edge of 64 the cells span 0 to 20, 21 to 41 and 42 to 63. The - 1 is
  // there because a QRect made from two points includes both.
  for (int i = 0; i < count; ++i) {
    const int c = i % columns;
    const int r = i / columns;
    // Cells share the edge out evenly, so a 256-colour table fills it.
    const QRect cell(QPoint(c * edge / columns, r * edge / rows),
                     QPoint((c + 1) * edge / columns - 1, (r + 1) * edge / rows - 1));
    painter.fillRect(cell, QColor::fromRgb(colours[static_cast<std::size_t>(i)] & 0xFFFFFF));
  }
  return image;
}

PaletteSheet::PaletteSheet(OpenMovie& movie, QWidget* parent) : QWidget(parent), movie_(movie) {
  model_ = new QStandardItemModel(this);
  list_ = new QListView;
  list_->setObjectName(QStringLiteral("paletteCells"));
  list_->setModel(model_);
  list_->setViewMode(QListView::IconMode);
  list_->setMovement(QListView::Static);
  list_->setResizeMode(QListView::Adjust);
  list_->setUniformItemSizes(true);
  list_->setWordWrap(true);
  list_->setIconSize(QSize(kSwatchEdge, kSwatchEdge));
  // Leaves room for two lines of text under the swatch, as Refresh writes them: number and name,
  // then the colour count.
  list_->setGridSize(QSize(kSwatchEdge + 56, kSwatchEdge + 2 * fontMetrics().lineSpacing() + 12));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  facts_ = new QLabel;
  facts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  facts_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  facts_->setWordWrap(true);
  open_ = new QPushButton(QStringLiteral("Colours and Save As..."));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_, 1);
  layout->addWidget(facts_);
  layout->addWidget(open_);
  // Connected after setModel, which gives the view a new selection model.
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { ShowChosen(); });
  connect(list_, &QListView::activated, this, &PaletteSheet::ShowColours);
  connect(open_, &QPushButton::clicked, this, &PaletteSheet::ShowColours);
  list_->installEventFilter(this);
  setFocusProxy(list_);
  connect(&movie_, &OpenMovie::movieChanged, this, &PaletteSheet::MovieChanged);
  // A movie may be open already, and no signal would tell of it.
  MovieChanged();
}

bool PaletteSheet::eventFilter(QObject* watched, QEvent* event) {
  const bool enter =
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
       static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
  // Accepting the ShortcutOverride keeps a window shortcut from taking the key, which then arrives
  // as a KeyPress and opens the colours. Returning true keeps the list from handling it as well.
  if (watched != list_ || !enter) return QWidget::eventFilter(watched, event);
  // Enter opens the colours here rather than doing what it does in the window.
  event->accept();
  if (event->type() == QEvent::KeyPress) ShowColours();
  return true;
}

void PaletteSheet::showEvent(QShowEvent* event) {
  Refresh();
  QWidget::showEvent(event);
}

void PaletteSheet::MovieChanged() {
  title_ = movie_.movieName();
  stale_ = true;
  // OpenMovie has already dropped the vector behind this span when the signal comes, so the span
  // is emptied before anything can read through it.
  palettes_ = {};
  model_->clear();
  // A hidden sheet waits for showEvent, so opening a movie does not read palettes nobody is
  // looking at.
  if (isVisible()) Refresh();
  ShowChosen();
}

void PaletteSheet::Refresh() {
  if (!stale_) return;
  stale_ = false;
  palettes_ = movie_.palettes();
  for (std::size_t i = 0; i < palettes_.size(); ++i) {
    const MoviePalette& p = palettes_[i];
    const QString name = QString::fromStdString(p.name.empty() ? p.source : p.name);
    auto* item = new QStandardItem(
        QIcon(QPixmap::fromImage(PaletteSwatchImage(p.colours, kSwatchEdge))),
        QStringLiteral("%1  %2\n%3 colours").arg(i + 1).arg(name).arg(p.colours.size()));
    item->setToolTip(QString::fromStdString(p.source));
    model_->appendRow(item);
  }
  // Making the first row current reaches ShowChosen through the selection signal; the call after
  // it covers a movie with no palettes, where no row becomes current.
  if (!palettes_.empty()) list_->setCurrentIndex(model_->index(0, 0));
  ShowChosen();
}

QString PaletteSheet::label(int row) const {
  return model_->index(row, 0).data(Qt::DisplayRole).toString();
}

QString PaletteSheet::factsText() const {
  return facts_->text();
}

PaletteWindow& PaletteSheet::colours() {
  if (!colours_) {
    // The sheet is the parent and so deletes the window. It is not modal, so the list stays usable
    // beside it.
    colours_ = new PaletteWindow(this);
    colours_->setModal(false);
  }
  return *colours_;
}

void PaletteSheet::ShowChosen() {
  const int r = list_->currentIndex().row();
  // The row is -1 when nothing is current. A colour window made earlier is emptied too, so it does
  // not keep the last movie's table.
  if (r < 0 || r >= static_cast<int>(palettes_.size())) {
    facts_->setText(QStringLiteral("The movie has no palettes."));
    open_->setEnabled(false);
    if (colours_) colours_->setTable({}, {});
    return;
  }
  const MoviePalette& p = palettes_[static_cast<std::size_t>(r)];
  QString text = QStringLiteral("Palette %1: %2\n%3, %4 colours")
                     .arg(r + 1)
                     .arg(QString::fromStdString(p.name), QString::fromStdString(p.source))
                     .arg(p.colours.size());
  if (!p.problem.empty()) text += QStringLiteral("\n") + QString::fromStdString(p.problem);
  facts_->setText(text);
  open_->setEnabled(!p.colours.empty());
  // The window follows the choice while it is open.
  if (colours_ && colours_->isVisible()) ShowColours();
}

void PaletteSheet::ShowColours() {
  const int r = list_->currentIndex().row();
  if (r < 0 || r >= static_cast<int>(palettes_.size())) return;
  const MoviePalette& p = palettes_[static_cast<std::size_t>(r)];
  PaletteWindow& window = colours();
  QString name = QString::fromStdString(p.name.empty() ? p.source : p.name);
  if (!title_.isEmpty()) name += QStringLiteral(" of ") + title_;
  window.setTable(p.colours, name);
  // Named as Export All names it.
  window.setSuggestedName(movie_.paletteFileName(r));
  // The getter is optional, and calling an empty std::function would throw.
  if (folder_) window.setSuggestedFolder(folder_());
  window.show();
  window.raise();
}

}  // namespace vexil::shell
