// The cast sheet's list: one row per bitmap position of the open movie,
// with its thumbnail, position (counted from 1), ID or member name, size
// and depth. Rows exist at once for
// any number of bitmaps; a thumbnail is asked for only when a view shows its
// row, built by the loader's workers, and kept in a cache of bounded size.
#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/bitmap_facts.h"
#include "document/viewer_document.h"
#include "shell/open_movie.h"
#include "shell/thumbnail_loader.h"

namespace vexil::shell {

class CastSheetModel : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr int kPositionRole = Qt::UserRole;
  // Whether the row's thumbnail has arrived (bool).
  static constexpr int kLoadedRole = Qt::UserRole + 1;
  // The member's name, empty where the movie has none (QString).
  static constexpr int kNameRole = Qt::UserRole + 2;
  static constexpr int kThumbnailEdge = 64;  // medium, the size the sheet starts at
  // About 4,000 thumbnails of 64 x 64.
  static constexpr qsizetype kCacheKilobytes = 64 * 1024;

  // Follows the open movie: another movie, or another palette, and the rows
  // and thumbnails start over (the facts too when the movie changes).
  explicit CastSheetModel(OpenMovie& movie, QObject* parent = nullptr);

  // Rows and thumbnails start over. The facts given by setFacts are kept.
  void reload();
  // The facts of every position (names, sizes and depths before their
  // thumbnails arrive, for labels, filtering and finding); empty when not
  // known yet.
  void setFacts(std::vector<BitmapFacts> facts);
  // The facts of a row; nullptr when not known.
  const BitmapFacts* factsAt(int row) const;

  // Makes the drag data of a row (a file of its picture); set by the window.
  using DragMaker = std::function<QMimeData*(int position)>;
  void setDragMaker(DragMaker maker) { dragMaker_ = std::move(maker); }

  // Thumbnails of another size (their longer side): made again.
  void setThumbnailEdge(int edge);
  int thumbnailEdge() const { return edge_; }

  // Every cell's size, the same for all (the view lays them out uniformly),
  // so that each label has room whatever its thumbnail's shape.
  void setCellSize(QSize size) { cellSize_ = size; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

 private:
  struct Entry {
    QImage image;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t depth = 0;
  };
  void Arrived(quint64 generation, const Thumbnail& thumbnail);

  const ViewerDocument& doc_;
  void StartLoader();

  int edge_ = kThumbnailEdge;
  quint64 loaderEpoch_ = 0;
  std::unique_ptr<ThumbnailLoader> loader_;
  std::uint64_t generation_ = 0;
  int rows_ = 0;
  mutable QCache<int, Entry> cache_;
  QImage placeholder_;
  DragMaker dragMaker_;
  QSize cellSize_;
  std::vector<BitmapFacts> facts_;
};

}  // namespace vexil::shell
