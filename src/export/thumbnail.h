// The thumbnail of a movie or cast file: its first picture that builds,
// scaled to fit an edge x edge square, as the bytes of a PNG file. The file
// is found, opened and built exactly as the exporter does, under the same
// limits; nothing here reads more of it than an export of that picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexil {

// The largest edge asked for: its pixels (4 bytes each) stay within what the
// exporter holds of one movie (kHeldMovieLimit), and it is four times the
// largest size the desktop's thumbnail folders keep (1024).
inline constexpr std::uint32_t kLargestThumbnailEdge = 4096;

enum class ThumbnailOutcome {
  Made,
  NoPicture,  // the file is a movie, but no position of it builds a picture
  NotLoaded,  // no movie, or one that cannot be read
  NotEncoded  // libpng is missing or refused the picture
};

struct Thumbnail {
  ThumbnailOutcome outcome = ThumbnailOutcome::NotLoaded;
  std::vector<std::uint8_t> png;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // The position pictured, when one was.
  int position = -1;
  // Why nothing was made, for people, without the file's name.
  std::string reason;
};

// edge is 1 to kLargestThumbnailEdge.
Thumbnail MakeThumbnail(const std::string& path, std::uint32_t edge);

}  // namespace vexil
