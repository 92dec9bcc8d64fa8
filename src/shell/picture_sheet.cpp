#include "shell/picture_sheet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "shell/cast_sheet_filter.h"
#include "shell/cast_sheet_model.h"
#include "shell/cast_sheet_view.h"

namespace vexil::shell {

// Draws a cell as the list would, with the selection as a frame around it
// (a tint would change the picture's colours), alpha pictures over the
// background chosen for the view, and each line of the label cut to the
// cell's width so that the size and depth always show.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  PictureView::Background background = PictureView::Background::White;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QRect rect = cell.rect;
    // The thumbnail in the middle of its square at the top; the square is
    // the view's icon size (the option's is the image's own).
    const auto* view = qobject_cast<const QAbstractItemView*>(cell.widget);
    const QSize square = view ? view->iconSize() : cell.decorationSize;
    const QRect area(rect.left() + (rect.width() - square.width()) / 2, rect.top() + 4,
                     square.width(), square.height());
    const QImage image = qvariant_cast<QImage>(index.data(Qt::DecorationRole));
    if (!image.isNull()) {
      const QSize size = image.size().boundedTo(square);
      const QRect drawn(area.left() + (area.width() - size.width()) / 2,
                        area.top() + (area.height() - size.height()) / 2, size.width(),
                        size.height());
      PaintBackground(*painter, drawn);
      painter->drawImage(drawn, image);
    }
    // Each line of the label cut to the cell, so that none wraps out of it.
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(QPalette::Text));
    const int line = cell.fontMetrics.lineSpacing();
    int top = area.bottom() + 4;
    // The style option has the label's line breaks as line separators.
    QString label = cell.text;
    label.replace(QChar::LineSeparator, QLatin1Char('\n'));
    for (const QString& text : label.split(QLatin1Char('\n'))) {
      const QRect box(rect.left() + 3, top, rect.width() - 6, line);
      painter->drawText(box, Qt::AlignHCenter | Qt::AlignTop,
                        cell.fontMetrics.elidedText(text, Qt::ElideRight, box.width()));
      top += line;
    }
    painter->restore();
    if (cell.state & QStyle::State_Selected) {
      painter->save();
      painter->setPen(QPen(cell.palette.color(QPalette::Highlight), 3));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(rect.adjusted(2, 2, -2, -2));
      painter->restore();
    }
  }

 private:
  void PaintBackground(QPainter& painter, const QRect& area) const {
    switch (background) {
      case PictureView::Background::White:
        return;
      case PictureView::Background::Grey:
        painter.fillRect(area, QColor(0x80, 0x80, 0x80));
        return;
      case PictureView::Background::Checkerboard: {
        constexpr int kSquare = 8;
        painter.fillRect(area, QColor(0xFF, 0xFF, 0xFF));
        for (int y = 0; y < area.height(); y += kSquare)
          for (int x = (y / kSquare) % 2 * kSquare; x < area.width(); x += 2 * kSquare)
            painter.fillRect(
                QRect(area.left() + x, area.top() + y, kSquare, kSquare).intersected(area),
                QColor(0xCC, 0xCC, 0xCC));
        return;
      }
    }
  }
};

PictureSheet::PictureSheet(OpenMovie& movie, QWidget* parent)
    : QWidget(parent), movie_(movie), model_(new CastSheetModel(movie, this)) {
  list_ = new CastSheetView;
  list_->setModel(model_);
  list_->setViewMode(QListView::IconMode);
  list_->setMovement(QListView::Static);
  list_->setResizeMode(QListView::Adjust);
  list_->setUniformItemSizes(true);
  list_->setLayoutMode(QListView::Batched);
  list_->setBatchSize(200);
  delegate_ = new CellDelegate(this);
  list_->setItemDelegate(delegate_);
  ApplyCellSize();
  list_->setWordWrap(true);
  list_->viewport()->installEventFilter(this);
  // Several thumbnails may be selected (Shift, Ctrl) for Export Selected.
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setDragEnabled(true);
  list_->setDragDropMode(QAbstractItemView::DragOnly);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Two columns of medium thumbnails and the scroll bar.
  list_->setMinimumWidth(2 * list_->gridSize().width() + 24);
  connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
    // A click that adds to a selection only selects.
    if (QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) return;
    emit showRequested(index.row());
  });
  const auto choose = [this](const QModelIndex& index) {
    if (index.isValid()) emit chosen(index.row());
  };
  connect(list_, &QListView::activated, this, choose);
  connect(list_, &CastSheetView::chosen, this, choose);
  connect(list_, &CastSheetView::movedTo, this,
          [this](const QModelIndex& index) { emit showRequested(index.row()); });
  connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    const QModelIndex index = list_->indexAt(at);
    // The menu is for the cell under the pointer, which becomes the one
    // chosen unless it is part of the selection already.
    if (index.isValid() && !list_->selectionModel()->isSelected(index))
      list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    emit contextMenuRequested(index.isValid() ? index.row() : -1,
                              list_->viewport()->mapToGlobal(at));
  });

  filter_ = new QLineEdit;
  filter_->setObjectName(QStringLiteral("castFilter"));
  filter_->setPlaceholderText(QStringLiteral("Filter: name, 8-bit, 64x48"));
  filter_->setClearButtonEnabled(true);
  connect(filter_, &QLineEdit::textChanged, this, &PictureSheet::Filter);
  // Down or Enter in the box goes on to the thumbnails it leaves.
  connect(filter_, &QLineEdit::returnPressed, list_, [this] { list_->setFocus(); });
  matches_ = new QLabel;
  matches_->setObjectName(QStringLiteral("castMatches"));

  auto* filterRow = new QHBoxLayout;
  filterRow->setContentsMargins(0, 0, 0, 0);
  filterRow->addWidget(filter_, 1);
  filterRow->addWidget(matches_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addLayout(filterRow);
  layout->addWidget(list_, 1);
  setFocusProxy(list_);

  connect(&movie_, &OpenMovie::movieChanged, this, &PictureSheet::MovieChanged);
  connect(&movie_, &OpenMovie::pictureChanged, this, &PictureSheet::FollowPicture);
  connect(&movie_, &OpenMovie::paletteChanged, this, [this] { Filter(filter_->text()); });
}

void PictureSheet::ApplyCellSize() {
  const int edge = model_->thumbnailEdge();
  list_->setIconSize(QSize(edge, edge));
  // Room under a full-height thumbnail for its two lines of text, and width
  // for the longest size and depth line, so no label is cut short.
  const QSize cell(
      std::max(edge + 56,
               fontMetrics().horizontalAdvance(QStringLiteral("32767\u00d732767 32-bit")) + 12),
      edge + 2 * fontMetrics().lineSpacing() + 14);
  list_->setGridSize(cell);
  model_->setCellSize(cell);
}

void PictureSheet::setThumbnailEdge(int edge) {
  if (edge == model_->thumbnailEdge()) return;
  model_->setThumbnailEdge(edge);
  ApplyCellSize();
  Filter(filter_->text());
  FollowPicture();
  scrollToCurrent();
  emit thumbnailEdgeChanged(edge);
}

int PictureSheet::thumbnailEdge() const {
  return model_->thumbnailEdge();
}

void PictureSheet::setBackground(PictureView::Background background) {
  delegate_->background = background;
  list_->viewport()->update();
}

bool PictureSheet::eventFilter(QObject* watched, QEvent* event) {
  if (watched != list_->viewport() || event->type() != QEvent::Wheel)
    return QWidget::eventFilter(watched, event);
  auto* wheel = static_cast<QWheelEvent*>(event);
  if (!(wheel->modifiers() & Qt::ControlModifier) || wheel->angleDelta().y() == 0) return false;
  const auto now = std::ranges::find(kThumbnailEdges, thumbnailEdge());
  const auto at = now == kThumbnailEdges.end() ? 1 : now - kThumbnailEdges.begin();
  const auto next = std::clamp<std::ptrdiff_t>(at + (wheel->angleDelta().y() > 0 ? 1 : -1), 0,
                                               kThumbnailEdges.size() - 1);
  setThumbnailEdge(kThumbnailEdges[static_cast<std::size_t>(next)]);
  return true;
}

QListView& PictureSheet::list() {
  return *list_;
}

QString PictureSheet::matchText() const {
  return matches_->text();
}

void PictureSheet::MovieChanged(quint64 serial) {
  filter_->clear();
  Filter({});
  if (!movie_.loaded()) return;
  // Names and sizes for the labels, once the window has shown the open; not
  // for a movie opened since.
  QMetaObject::invokeMethod(
      this,
      [this, serial] {
        if (serial == movie_.serial()) GiveFacts();
      },
      Qt::QueuedConnection);
}

void PictureSheet::GiveFacts() {
  if (model_->rowCount() > 0 && !model_->factsAt(0)) model_->setFacts(movie_.pictureFacts());
}

void PictureSheet::Filter(const QString& text) {
  if (!text.trimmed().isEmpty()) GiveFacts();
  const int shown = ApplySheetFilter(*list_, *model_, text);
  const int rows = model_->rowCount();
  matches_->setText(text.trimmed().isEmpty() || rows == 0
                        ? QString()
                        : QStringLiteral("%1 of %2").arg(shown).arg(rows));
}

void PictureSheet::FollowPicture() {
  const std::optional<int> shown = movie_.shownPosition();
  if (!shown || *shown >= model_->rowCount()) return;
  const QModelIndex index = model_->index(*shown);
  // The sheet follows the picture on screen; a selection of several is kept.
  const bool several = list_->selectionModel()->selectedIndexes().size() > 1;
  list_->selectionModel()->setCurrentIndex(
      index, several ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
  list_->scrollTo(index);
}

void PictureSheet::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Once laid out at its new size (another kind, the sheet alone or not).
  QMetaObject::invokeMethod(this, &PictureSheet::scrollToCurrent, Qt::QueuedConnection);
}

void PictureSheet::scrollToCurrent() {
  const QModelIndex current = list_->currentIndex();
  if (current.isValid()) list_->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

std::vector<int> PictureSheet::selectedPositions() const {
  std::vector<int> positions;
  const int rows = movie_.bitmapCount();
  for (const QModelIndex& index : list_->selectionModel()->selectedIndexes())
    if (index.row() < rows) positions.push_back(index.row());
  std::ranges::sort(positions);
  const auto [first, last] = std::ranges::unique(positions);
  positions.erase(first, last);
  return positions;
}

}  // namespace vexil::shell
