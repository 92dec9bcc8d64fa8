// Small movies for the opening and stepping tests: bitmap n is 8-bit, 4(n+1)
// pixels wide and 2 high, grey-ramp coloured, every pixel (n+1) * 0x11, so a
// picture tells which bitmap it came from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/viewer_document.h"
#include "fixtures/resource_fork_builder.h"
#include "fixtures/riff_builder.h"

namespace vexil::fixtures {

enum class MovieKind { ResourceFork, Riff };

inline std::int16_t WidthOf(int n) {
  return static_cast<std::int16_t>(4 * (n + 1));
}
inline constexpr std::int16_t kMovieHeight = 2;
inline std::uint8_t PixelOf(int n) {
  return static_cast<std::uint8_t>((n + 1) * 0x11);
}

inline std::vector<CastRecord> BitmapRecords(int count) {
  std::vector<CastRecord> records;
  for (int n = 0; n < count; ++n)
    records.push_back(BitmapRecord(WidthOf(n), kMovieHeight, static_cast<std::uint16_t>(WidthOf(n)),
                                   8, -2, 0, 0));
  return records;
}

// bitmaps pictures, described by the first castRecords bitmap records.
inline Bytes ForkMovie(int bitmaps, int castRecords) {
  std::vector<Resource> resources;
  resources.push_back({"VWCR", 1024, CastData(BitmapRecords(castRecords))});
  for (int n = 0; n < bitmaps; ++n)
    resources.push_back({"BITD", static_cast<std::int16_t>(1025 + n),
                         Bytes(static_cast<std::size_t>(WidthOf(n) * kMovieHeight), PixelOf(n))});
  return BuildResourceFork(resources);
}

inline Bytes RiffMovieBytes(int bitmaps, int castRecords) {
  RiffMovie movie;
  movie.chunks.push_back(CastChunk(BitmapRecords(castRecords)));
  for (int n = 0; n < bitmaps; ++n) {
    const DibHeader header{.width = WidthOf(n), .height = kMovieHeight};
    movie.chunks.push_back(
        DibChunk(static_cast<std::uint32_t>(n + 1), header,
                 Bytes(static_cast<std::size_t>(WidthOf(n) * kMovieHeight), PixelOf(n))));
  }
  return BuildRiffMovie(movie);
}

inline Bytes MovieBytes(MovieKind kind, int bitmaps, int castRecords) {
  return kind == MovieKind::Riff ? RiffMovieBytes(bitmaps, castRecords)
                                 : ForkMovie(bitmaps, castRecords);
}

inline Bytes MovieBytes(MovieKind kind, int bitmaps) {
  return MovieBytes(kind, bitmaps, bitmaps);
}

inline std::string FileNameFor(MovieKind kind) {
  return kind == MovieKind::Riff ? "MOVIE.MMM" : "MOVIE.VWM";
}

// The bitmap whose picture the document holds, or -1 when none is present.
inline int PictureShown(const ViewerDocument& doc) {
  if (!doc.PicturePresent() || doc.hDibBits.size() == 0) return -1;
  return doc.hDibBits.bytes()[0] / 0x11 - 1;
}

}  // namespace vexil::fixtures
