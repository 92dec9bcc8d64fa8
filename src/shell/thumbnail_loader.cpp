#include "shell/thumbnail_loader.h"

#include <algorithm>
#include <memory>

#include "document/message_sink.h"
#include "shell/dib_image.h"
#include "viewer/movie_reader.h"

namespace vexil::shell {

namespace {

// The queue holds more than any screen of thumbnails; older requests are for
// items scrolled past long ago.
constexpr std::size_t kMaxPending = 1024;

class SilentSink : public MessageSink {
 public:
  void Show(std::string_view, std::string_view, MessageStyle) override {}
};

}  // namespace

QImage ThumbnailImage(const QImage& picture, int edge) {
  if (picture.isNull() || (picture.width() <= edge && picture.height() <= edge)) return picture;
  return picture.scaled(edge, edge, Qt::KeepAspectRatio, Qt::FastTransformation);
}

ThumbnailLoader::ThumbnailLoader(int workers, int edge, QObject* parent)
    : QObject(parent), edge_(edge) {
  // Registered before the first worker starts, because a Thumbnail has to travel in a queued
  // signal from another thread.
  qRegisterMetaType<Thumbnail>();
  for (int n = 0; n < std::max(workers, 1); ++n) workers_.emplace_back([this] { Work(); });
}

ThumbnailLoader::~ThumbnailLoader() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

std::uint64_t ThumbnailLoader::setMovie(std::optional<MovieRef> movie) {
  const std::lock_guard lock(mutex_);
  movie_ = std::move(movie);
  pending_.clear();
  return ++generation_;
}

void ThumbnailLoader::request(int position) {
  {
    const std::lock_guard lock(mutex_);
    if (!movie_) return;
    const auto found = std::find(pending_.begin(), pending_.end(), position);
    // A repeated request moves to the front instead of being queued twice: asking for 5 again in
    // 7, 5, 3 gives 5, 7, 3.
    if (found != pending_.end()) pending_.erase(found);
    pending_.push_front(position);
    if (pending_.size() > kMaxPending) pending_.pop_back();
  }
  wake_.notify_one();
}

void ThumbnailLoader::Work() {
  SilentSink sink;
  std::unique_ptr<ViewerDocument> doc;
  std::uint64_t docGeneration = 0;
  bool opened = false;
  for (;;) {
    int position = 0;
    std::uint64_t generation = 0;
    std::optional<MovieRef> movie;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
      if (stopping_) return;
      position = pending_.front();
      pending_.pop_front();
      generation = generation_;
      if (generation != docGeneration) movie = movie_;
    }
    if (generation != docGeneration) {
      // A document of this worker's own for the new movie.
      doc = std::make_unique<ViewerDocument>();
      docGeneration = generation;
      opened = movie && LoadCopy(*doc, *movie, sink);
    }
    Thumbnail thumbnail;
    thumbnail.position = position;
    if (opened && position >= 0 && position < doc->BitmapCount) {
      doc->CurIndex = static_cast<std::int16_t>(position);
      doc->PicWidth = doc->PicHeight = doc->PicDepth = 0;
      if (BuildPicture(*doc, sink) && doc->PicturePresent()) {
        // With the picture's alpha, so that the sheet draws it over the
        // background chosen, as the view does.
        if (std::optional<QImage> picture =
                DibToImage(doc->hDibHeader.bytes(), doc->hDibBits.bytes(), doc->PictureAlpha()))
          thumbnail.image = ThumbnailImage(*picture, edge_);
      }
      thumbnail.width = doc->PicWidth;
      thumbnail.height = doc->PicHeight;
      thumbnail.depth = doc->PicDepth;
      // The next build starts from no picture, so a failed one never shows
      // the bitmap before it.
      doc->hDibHeader.Release();
      doc->hDibBits.Release();
    }
    emit loaded(static_cast<quint64>(generation), thumbnail);
  }
}

}  // namespace vexil::shell
