// Builds the thumbnails of the cast sheet on worker threads. Documents are
// not shared between threads: each worker loads its own ViewerDocument from
// the same movie source and builds positions in it, as the exporter does.
#pragma once

#include <QImage>
#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/movie_ref.h"

namespace vexil::shell {

struct Thumbnail {
  int position = 0;
  QImage image;  // null when the position cannot be built or shown
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::int16_t depth = 0;
};

// The picture as the cast sheet shows it: itself when it fits in edge x edge,
// otherwise scaled down by nearest neighbour, keeping its proportions.
QImage ThumbnailImage(const QImage& picture, int edge);

class ThumbnailLoader : public QObject {
  Q_OBJECT

 public:
  ThumbnailLoader(int workers, int edge, QObject* parent = nullptr);
  ~ThumbnailLoader() override;

  // Starts over with another movie (or none); requests and results of the
  // previous one are dropped. Returns the new generation number.
  std::uint64_t setMovie(std::optional<MovieRef> movie);
  // Asks for a position; the newest requests are served first, and the
  // oldest are forgotten beyond a bounded queue.
  void request(int position);
  int edge() const { return edge_; }

 signals:
  void loaded(quint64 generation, const vexil::shell::Thumbnail& thumbnail);

 private:
  void Work();

  const int edge_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::uint64_t generation_ = 0;
  std::optional<MovieRef> movie_;
  std::deque<int> pending_;
  std::vector<std::thread> workers_;
};

}  // namespace vexil::shell

Q_DECLARE_METATYPE(vexil::shell::Thumbnail)
