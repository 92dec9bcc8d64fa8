/*
 * Serves the list rows from three sources: the open document for ID and row count, a bounded cache
 * for thumbnails, and optional facts for names and sizes. Asking for a decoration that is not
 * cached queues a request with the loader. The answer comes back through Arrived, which fills the
 * cache and announces the row, so the view asks again. Generation and loader epoch together turn
 * away thumbnails of an earlier movie, palette or size.
 */
#include "shell/cast_sheet_model.h"

#include <QMimeData>
#include <QPainter>
#include <algorithm>
#include <thread>

#include "document/index_entry.h"

namespace vexil::shell {

namespace {

int WorkerCount() {
  // Unsigned division keeps the result in 1 to 2: an unknown count of 0 gives 1, 4 threads give 1,
  // 8 give 2 and 16 still give 2.
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 4, 1U, 2U));
}

}  // namespace

CastSheetModel::CastSheetModel(OpenMovie& movie, QObject* parent)
    : QAbstractListModel(parent), doc_(movie.document()), cache_(kCacheKilobytes) {
  // The loader must exist before the signals below can arrive, since reload calls it without a
  // check.
  StartLoader();
  connect(&movie, &OpenMovie::movieChanged, this, [this] {
    // Facts describe the old movie's positions, so they go before the reset; a palette change
    // leaves them standing.
    facts_.clear();
    reload();
  });
  connect(&movie, &OpenMovie::paletteChanged, this, &CastSheetModel::reload);
}

void CastSheetModel::StartLoader() {
  loader_ = std::make_unique<ThumbnailLoader>(WorkerCount(), edge_);
  // A thumbnail of the loader before, still queued, is of the old size.
  const quint64 epoch = ++loaderEpoch_;
  connect(
      loader_.get(), &ThumbnailLoader::loaded, this,
      [this, epoch](quint64 generation, const Thumbnail& thumbnail) {
        // A generation is handed out by one loader, so it is compared only once the epoch shows
        // that this loader is still the current one.
        if (epoch == loaderEpoch_) Arrived(generation, thumbnail);
      },
      Qt::QueuedConnection);
  placeholder_ = QImage(edge_, edge_, QImage::Format_ARGB32);
  placeholder_.fill(Qt::transparent);
}

void CastSheetModel::setThumbnailEdge(int edge) {
  if (edge == edge_) return;
  edge_ = edge;
  // The new loader knows no movie until reload hands it one, so this order matters.
  StartLoader();
  reload();
}

void CastSheetModel::reload() {
  beginResetModel();
  cache_.clear();
  // A negative count is taken as no rows.
  rows_ = doc_.MovieLoaded() ? std::max<int>(doc_.BitmapCount, 0) : 0;
  generation_ = loader_->setMovie(rows_ > 0 ? std::optional(MovieOf(doc_)) : std::nullopt);
  endResetModel();
}

void CastSheetModel::setFacts(std::vector<BitmapFacts> facts) {
  facts_ = std::move(facts);
  // With no rows there is no valid index to announce.
  if (rows_ > 0) emit dataChanged(index(0), index(rows_ - 1));
}

const BitmapFacts* CastSheetModel::factsAt(int row) const {
  // Facts may be missing or fewer than the rows, so the row is checked against them and not
  // against rows_. The pointer returned lasts until the facts are next replaced or cleared.
  if (row < 0 || static_cast<std::size_t>(row) >= facts_.size()) return nullptr;
  return &facts_[static_cast<std::size_t>(row)];
}

int CastSheetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

QVariant CastSheetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  const int position = index.row();
  const Entry* entry = cache_.object(position);
  switch (role) {
    case Qt::DisplayRole: {
      const auto indexEntry = GetIndexEntry(doc_.hBitmapIndex, static_cast<std::size_t>(position));
      const BitmapFacts* facts = factsAt(position);
      const QString name = facts ? QString::fromStdString(facts->memberName) : QString();
      // Position 4 without a name and with ID 1005 reads "5  #1005"; an ID that cannot be looked
      // up shows as 0.
      QString text =
          name.isEmpty()
              ? QStringLiteral("%1  #%2").arg(position + 1).arg(indexEntry ? indexEntry->id() : 0)
              : QStringLiteral("%1  %2").arg(position + 1).arg(name);
      if (entry)
        text += QStringLiteral("\n%1\u00d7%2 %3-bit")
                    .arg(entry->width)
                    .arg(entry->height)
                    .arg(entry->depth);
      else if (facts && facts->hasCastRecord)
        text += QStringLiteral("\n%1\u00d7%2 %3-bit")
                    .arg(facts->width)
                    .arg(facts->height)
                    .arg(facts->depth);
      else
        text += QStringLiteral("\n\u2026");
      return text;
    }
    case Qt::DecorationRole:
      // An entry with a null image still counts as arrived, so the placeholder stays and no
      // further request is made.
      if (entry) return entry->image.isNull() ? placeholder_ : entry->image;
      loader_->request(position);
      return placeholder_;
    case Qt::ToolTipRole: {
      const BitmapFacts* facts = factsAt(position);
      if (facts && !facts->memberName.empty())
        return QStringLiteral("Bitmap %1: %2")
            .arg(position + 1)
            .arg(QString::fromStdString(facts->memberName));
      return QStringLiteral("Bitmap %1").arg(position + 1);
    }
    case kNameRole: {
      const BitmapFacts* facts = factsAt(position);
      return facts ? QString::fromStdString(facts->memberName) : QString();
    }
    case Qt::SizeHintRole:
      // An invalid QVariant leaves the size to the view's delegate.
      return cellSize_.isValid() ? QVariant(cellSize_) : QVariant();
    case kPositionRole:
      return position;
    case kLoadedRole:
      return entry != nullptr;
    default:
      return {};
  }
}

Qt::ItemFlags CastSheetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
         Qt::ItemNeverHasChildren;
}

QStringList CastSheetModel::mimeTypes() const {
  return {QStringLiteral("text/uri-list"), QStringLiteral("application/x-qt-image")};
}

QMimeData* CastSheetModel::mimeData(const QModelIndexList& indexes) const {
  // A null result keeps the view from starting a drag. Of several selected rows only the first is
  // dragged.
  if (indexes.isEmpty() || !dragMaker_) return nullptr;
  return dragMaker_(indexes.constFirst().row());
}

void CastSheetModel::Arrived(quint64 generation, const Thumbnail& thumbnail) {
  if (generation != generation_ || thumbnail.position < 0 || thumbnail.position >= rows_) return;
  auto entry = std::make_unique<Entry>(
      Entry{thumbnail.image, thumbnail.width, thumbnail.height, thumbnail.depth});
  // Cost is in kilobytes, as the cache limit is: 64 x 64 at 4 bytes a pixel costs 16. The minimum
  // of 1 keeps null images from being free.
  const qsizetype cost = std::max<qsizetype>(1, thumbnail.image.sizeInBytes() / 1024);
  // The cache owns the entry from here and may delete others to make room, so no Entry pointer may
  // be kept across this call.
  cache_.insert(thumbnail.position, entry.release(), cost);
  const QModelIndex changed = index(thumbnail.position);
  emit dataChanged(changed, changed);
}

}  // namespace vexil::shell
