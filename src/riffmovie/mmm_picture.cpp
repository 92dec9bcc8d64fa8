#include "riffmovie/mmm_picture.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <string>

#include "bmp/dib.h"
#include "document/byte_order.h"
#include "document/index_entry.h"
#include "document/movie_file.h"
#include "document/output_bound.h"
#include "document/reason.h"
#include "macmovie/cast_records.h"
#include "riffmovie/dib_header.h"
#include "riffmovie/mmm_palettes.h"
#include "riffmovie/mono_rows.h"
#include "riffmovie/rmmp_layout.h"

namespace vexil {

namespace {

// Reads the n - 46 bytes of rows into a new hDibBits. False (hDibBits empty,
// the reason in doc) when the file cannot supply them all or the block
// cannot be obtained.
bool ReadRows(ViewerDocument& doc, MovieFile& file, std::uint32_t dataSize) {
  const std::uint64_t size = dataSize - rmmp::kRowsStart;
  const std::string cut = "the picture's rows are cut off by the end of the file";
  if (size > file.Remaining()) return Fail(doc, Outcome::Damaged, cut) != 0;
  doc.hDibBits = Block::Obtain(static_cast<std::size_t>(size), Fill::Uninitialised);
  if (!doc.hDibBits) return Fail(doc, Outcome::NoMemory, "not enough memory for the picture") != 0;
  if (file.Read(doc.hDibBits.bytes()) != size) {
    doc.hDibBits.Release();
    return Fail(doc, Outcome::Damaged, cut) != 0;
  }
  return true;
}

// The stored header's rows must be ones the stored bits can fill: a last
// row cut short is padded with zeros when saved, a taller or wider picture
// than the bits hold is refused.
bool RowsFitTheBits(ViewerDocument& doc) {
  const std::span<const std::uint8_t> info = doc.hDibHeader.bytes().first(dib::kInfoHeaderSize);
  const std::int64_t image = dib::UncompressedImageBytes(info);
  if (image <= 0) return true;  // compressed, empty, or refused by the saver
  const auto bits = static_cast<std::uint64_t>(doc.hDibBits.size());
  const auto row = static_cast<std::uint64_t>(dib::RowSize(
      static_cast<std::int32_t>(ReadLE32(info, dib::kBiWidth)), ReadLE16(info, dib::kBiBitCount)));
  const auto wanted = static_cast<std::uint64_t>(image);
  if (wanted < bits + std::max<std::uint64_t>(row, 1) && WithinOutputBound(wanted, bits))
    return true;
  return Fail(doc, Outcome::Refused,
              "its header asks for " + CountOf(static_cast<std::uint64_t>(image), "byte") +
                  " of rows, the movie stores " + std::to_string(bits)) != 0;
}

// The colour table: the palette chosen in doc.Palette, else the movie's
// own rules. False when the chosen palette cannot be had.
bool BuildColourTable(ViewerDocument& doc, MovieFile& file) {
  const std::span<std::uint8_t> header = doc.hDibHeader.bytes();
  const ChosenPalette chosen =
      WriteChosenPalette(doc, file, MovieFormat::Riff, kRiffBuilderTables, header);
  if (chosen == ChosenPalette::Failed) return false;
  if (chosen == ChosenPalette::Written) return true;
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
  return true;
}

// Builds the picture of the index entry.
std::int16_t BuildFromEntry(ViewerDocument& doc, MovieFile& file) {
  const std::optional<IndexEntry> entry =
      GetIndexEntry(doc.hBitmapIndex, static_cast<std::size_t>(doc.CurIndex));
  if (!entry) return Fail(doc, Outcome::Damaged, "the bitmap index is cut off");
  if (!GetCastInfo(doc, doc.CurIndex))
    return Fail(doc, Outcome::Damaged, "the cast holds no whole bitmap record for this position");

  std::array<std::uint8_t, rmmp::kChunkPrefix> prefix{};
  if (!file.Seek(entry->offset()) || file.Read(prefix) != prefix.size())
    return Fail(doc, Outcome::Damaged,
                "the DIB chunk at byte " + std::to_string(entry->offset()) +
                    " is cut off by the end of the file");
  const std::uint32_t dataSize = ReadLE32(prefix, 4);
  // Too short to hold its header: refused before the picture is touched.
  if (dataSize < rmmp::kRowsStart)
    return Fail(doc, Outcome::Damaged,
                "the DIB chunk at byte " + std::to_string(entry->offset()) +
                    " is too short for a picture header (" + CountOf(dataSize, "byte") + ")");

  doc.hDibBits.Release();
  bool headerWhole = false;
  if (!ReadDIBHeader(doc, file, &headerWhole))
    return Fail(doc, Outcome::NoMemory, "not enough memory for the picture's header");
  if (!headerWhole) {
    doc.hDibBits.Release();
    return Fail(doc, Outcome::Damaged, "the picture's header is cut off by the end of the file");
  }
  if (!ReadRows(doc, file, dataSize)) {
    doc.hDibBits.Release();
    return 0;
  }
  if (doc.PicDepth == 1)
    RelayMacMonoRows(doc.hDibBits, doc.hDibHeader.bytes().first(dib::kInfoHeaderSize),
                     doc.RowBytes);
  if (!RowsFitTheBits(doc) || !BuildColourTable(doc, file)) {
    doc.hDibBits.Release();
    return 0;
  }
  return 1;
}

}  // namespace

std::int16_t MakeMMMPicture(ViewerDocument& doc, const MovieSource& source) {
  MovieFile file(source);
  if (!file.is_open()) return Fail(doc, Outcome::CannotRead, OpenFailure(source, errno));
  const std::int16_t built = MakeMMMPicture(doc, file);
  file.Close();
  return built;
}

std::int16_t MakeMMMPicture(ViewerDocument& doc, MovieFile& file) {
  ClearReason(doc);
  if (doc.CurIndex >= 0 && doc.CurIndex < doc.BitmapCount) {
    if (!BuildFromEntry(doc, file)) return 0;
  }
  if (!doc.hDibBits.present()) doc.hDibHeader.Release();
  return 1;
}

}  // namespace vexil
