// The state of the one open movie and of the picture on screen. The window
// owns one document; every reader, builder and stepping operation works on it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "document/alpha_source.h"
#include "document/block.h"
#include "document/cast_record_table.h"
#include "document/movie_format.h"
#include "document/movie_source.h"
#include "document/outcome.h"
#include "document/palette_override.h"
#include "document/reader_state.h"

namespace vexil {

struct ViewerDocument {
  ViewerDocument() = default;
  ViewerDocument(const ViewerDocument&) = delete;
  ViewerDocument& operator=(const ViewerDocument&) = delete;
  ~ViewerDocument() { Teardown(); }

  // Stepping direction: nonzero forward, 0 backward.
  std::int16_t Forward = 1;
  // Stepping position, 0 to BitmapCount inclusive.
  std::int16_t CurIndex = 0;
  std::int16_t BitmapCount = 0;
  std::int16_t ClutCount = 0;
  // Extension of the open file without the dot.
  std::string FileExt;
  // Name of the open file without its directory.
  std::string FileTitle;
  // Cast record bytes.
  Block hCastData;
  // IndexEntry arrays, one entry per bitmap and per palette.
  Block hBitmapIndex;
  Block hClutIndex;
  std::uint32_t CastDataSize = 0;
  // Bitmap cast records counted in the cast data.
  std::int16_t CastBitmapCount = 0;
  // The current picture: BITMAPINFOHEADER with colour table, and its rows.
  Block hDibHeader;
  Block hDibBits;
  // The current picture's alpha when it has one: a byte a pixel (255
  // opaque, straight, not multiplied into the colours), top row first;
  // absent for an opaque picture. BMP output leaves it out; PNG output and
  // the viewer use it.
  Block hDibAlpha;
  AlphaSource PicAlpha = AlphaSource::None;
  // Logical palette made while painting; released at the end of each paint.
  Block hPalette;
  // Description of the current cast bitmap.
  std::int16_t PicWidth = 0;
  std::int16_t PicHeight = 0;
  std::int16_t PicDepth = 0;
  std::int16_t RowBytes = 0;
  std::int16_t ClutId = 0;
  // Full path of the open file.
  std::string FilePath;
  // Where the movie's bytes are inside that file (all of it for a bare
  // movie) and which reader they go to.
  MovieSource Source;
  MovieFormat Format = MovieFormat::None;
  // The movie's path inside its container ('/' between folders), as found;
  // empty for a movie that is the file itself or its only content.
  std::string InnerPath;
  // The palette the person chose for pictures of 8 bits or fewer.
  PaletteOverride Palette;
  // Why the last load or build answered 0, in English and without the file
  // name, for the exporter's diagnostics and the viewer's message boxes;
  // empty when there is no reason to give.
  std::string Reason;
  // The reader's own state of the open movie, for readers that need more
  // than the fields above; empty for the others.
  std::unique_ptr<ReaderState> Reader;
  // What the last load or build came to. A load answering 1 whose cast and
  // file disagree on the bitmaps says Partial and gives a Reason too; each
  // build starts afresh, so read the load's outcome before building.
  Outcome Result = Outcome::Done;
  // Where the bitmap records of hCastData start, made by the loaders.
  CastRecordTable CastRecords;

  bool MovieLoaded() const { return hCastData.present() && hBitmapIndex.present(); }
  bool PicturePresent() const { return hDibHeader.present() && hDibBits.present(); }
  // The alpha of the current picture, or an empty span when it is opaque or
  // the block does not fit the picture.
  std::span<const std::uint8_t> PictureAlpha() const {
    if (!hDibAlpha.present() || PicWidth <= 0 || PicHeight <= 0 ||
        hDibAlpha.size() !=
            static_cast<std::size_t>(PicWidth) * static_cast<std::size_t>(PicHeight))
      return {};
    return hDibAlpha.bytes();
  }
  void ReleaseAlpha() {
    hDibAlpha.Release();
    PicAlpha = AlphaSource::None;
  }

  // Releases the palette and then the blocks, in the order the window's
  // teardown has always used.
  void Teardown() {
    hPalette.Release();
    hDibHeader.Release();
    hCastData.Release();
    hClutIndex.Release();
    hDibBits.Release();
    ReleaseAlpha();
    hBitmapIndex.Release();
    Reader.reset();
    // The table belongs to the records just released: a later block given
    // the same address and size must not find it.
    CastRecords = {};
  }
};

}  // namespace vexil
