#include "riffmovie/mmm_picture.h"

#include <array>
#include <cstddef>

#include "bmp/dib.h"
#include "document/byte_order.h"
#include "document/index_entry.h"
#include "document/movie_file.h"
#include "macmovie/cast_records.h"
#include "riffmovie/dib_header.h"
#include "riffmovie/mmm_palettes.h"
#include "riffmovie/mono_rows.h"
#include "riffmovie/rmmp_layout.h"

namespace vexil {

namespace {

// Reads the n - 46 bytes of rows into a new hDibBits. False (hDibBits empty)
// when the file cannot supply them all or the block cannot be obtained.
bool ReadRows(ViewerDocument& doc, MovieFile& file, std::uint32_t dataSize) {
  const std::uint64_t size = dataSize - rmmp::kRowsStart;
  if (size > file.Remaining()) return false;
  doc.hDibBits = Block::Obtain(static_cast<std::size_t>(size), Fill::Uninitialised);
  if (!doc.hDibBits) return false;
  if (file.Read(doc.hDibBits.bytes()) != size) {
    doc.hDibBits.Release();
    return false;
  }
  return true;
}

void BuildColourTable(ViewerDocument& doc, MovieFile& file) {
  const std::span<std::uint8_t> header = doc.hDibHeader.bytes();
  switch (doc.PicDepth) {
    case 1:
      SetMMMPaletteMono(doc, header);
      break;
    case 4:
      SetMMMPalette16(doc, header);
      break;
    case 8:
      SetMMMPalette256(doc, file, header);
      break;
    default:
      break;
  }
}

// Builds the picture of the index entry; the file is closed by the caller.
std::int16_t BuildFromEntry(ViewerDocument& doc, MovieFile& file) {
  const std::optional<IndexEntry> entry =
      GetIndexEntry(doc.hBitmapIndex, static_cast<std::size_t>(doc.CurIndex));
  if (!entry) return 0;
  if (!GetCastInfo(doc, doc.CurIndex)) return 0;

  std::array<std::uint8_t, rmmp::kChunkPrefix> prefix{};
  if (!file.Seek(entry->offset()) || file.Read(prefix) != prefix.size()) return 0;
  const std::uint32_t dataSize = ReadLE32(prefix, 4);
  // Too short to hold its header: refused before the picture is touched.
  if (dataSize < rmmp::kRowsStart) return 0;

  doc.hDibBits.Release();
  bool headerWhole = false;
  if (!ReadDIBHeader(doc, file, &headerWhole)) return 0;
  if (!headerWhole || !ReadRows(doc, file, dataSize)) {
    doc.hDibBits.Release();
    return 0;
  }
  if (doc.PicDepth == 1)
    RelayMacMonoRows(doc.hDibBits, doc.hDibHeader.bytes().first(dib::kInfoHeaderSize),
                     doc.RowBytes);
  BuildColourTable(doc, file);
  return 1;
}

}  // namespace

std::int16_t MakeMMMPicture(ViewerDocument& doc, const MovieSource& source) {
  MovieFile file(source);
  if (!file.is_open()) return 0;
  if (doc.CurIndex >= 0 && doc.CurIndex < doc.BitmapCount) {
    if (!BuildFromEntry(doc, file)) return 0;
  }
  file.Close();
  if (!doc.hDibBits.present()) doc.hDibHeader.Release();
  return 1;
}

}  // namespace vexil
