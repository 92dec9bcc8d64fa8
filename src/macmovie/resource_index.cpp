#include "macmovie/resource_index.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "document/block.h"
#include "document/byte_order.h"
#include "document/index_entry.h"
#include "document/movie_file.h"
#include "document/reason.h"
#include "macmovie/cast_records.h"

namespace vexil {

namespace {

constexpr std::size_t kHeaderLength = 256;
// Only the first 16 header bytes carry fields the reader uses.
constexpr std::size_t kHeaderFieldsLength = 16;
constexpr std::uint32_t kDataAreaOffset = 256;
constexpr std::size_t kTypeListOffsetField = 24;
constexpr std::size_t kTypeEntrySize = 8;
constexpr std::size_t kReferenceEntrySize = 12;
constexpr std::size_t kCastLengthSize = 4;

constexpr std::string_view kCountWarning = "VWCRとBITDの数が一致しません";
constexpr std::string_view kCaption = "LoadResFile";

bool IsType(std::span<const std::uint8_t> code, std::string_view name) {
  return std::equal(code.begin(), code.end(), name.begin(), name.end());
}

// The reference entries of one type that lie whole inside the map. Entries
// beyond the end of the map end the list: they were never read.
struct ReferenceList {
  std::size_t start = 0;
  std::size_t count = 0;
};

ReferenceList ReferencesInMap(std::span<const std::uint8_t> map, std::size_t start,
                              std::size_t count) {
  if (start > map.size()) return {start, 0};
  return {start, std::min(count, (map.size() - start) / kReferenceEntrySize)};
}

IndexEntry ReferenceEntry(std::span<const std::uint8_t> map, std::size_t at) {
  // The attribute byte (entry offset 4) is no part of the 24-bit data offset.
  return IndexEntry::Make(ReadBE16(map, at), kDataAreaOffset + ReadBE24(map, at + 5));
}

// An index block holding the references in list order; absent when the block
// cannot be obtained.
Block BuildIndex(std::span<const std::uint8_t> map, const ReferenceList& refs) {
  Block index = Block::Obtain(refs.count * kIndexEntrySize, Fill::Uninitialised);
  if (!index) return index;
  for (std::size_t k = 0; k < refs.count; ++k)
    PutIndexEntry(index, k, ReferenceEntry(map, refs.start + k * kReferenceEntrySize));
  return index;
}

// Selection sort by unsigned ID, in place. Not stable: the swap can move the
// first of two equal IDs behind the second, and the pairing of pictures with
// cast records depends on exactly this order.
void SortByUnsignedId(Block& index) {
  const std::size_t count = index.size() / kIndexEntrySize;
  std::vector<IndexEntry> entries(count);
  for (std::size_t k = 0; k < count; ++k) entries[k] = *GetIndexEntry(index, k);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t m = i;
    for (std::size_t j = i + 1; j < count; ++j)
      if (entries[j].id() < entries[m].id()) m = j;
    if (m != i) std::swap(entries[i], entries[m]);
  }
  for (std::size_t k = 0; k < count; ++k) PutIndexEntry(index, k, entries[k]);
}

// Reads the data of the resource whose length word stands at fileOffset. The
// stored length is capped by what the file still holds, so the block holds
// exactly the bytes read; a length word cut off by the end of the file gives
// no data. Absent when the block cannot be obtained.
Block ReadResourceData(MovieFile& file, std::uint32_t fileOffset) {
  std::array<std::uint8_t, kCastLengthSize> lengthWord{};
  std::size_t got = 0;
  if (file.Seek(fileOffset)) got = file.Read(lengthWord);
  const std::uint64_t declared = got == lengthWord.size() ? ReadBE32(lengthWord, 0) : 0;
  const std::uint64_t available = std::min<std::uint64_t>(declared, file.Remaining());
  Block data = Block::Obtain(static_cast<std::size_t>(available), Fill::Uninitialised);
  if (!data) return data;
  const std::size_t read = file.Read(data.bytes());
  if (read < data.size() && !data.Resize(read)) return Block{};
  return data;
}

// What the walk of the type list met, for the load's answer and reason.
struct Scan {
  bool stopped = false;   // a block could not be obtained
  bool bitmaps = false;   // a BITD type was listed
  bool cast = false;      // a VWCR resource was read
  bool typesCut = false;  // the type list reaches past the end of the map
  std::size_t bitmapsDeclared = 0;
};

// Walks the type list and builds the document's indexes from the types it
// knows. Stops at the first block that cannot be obtained.
Scan ScanTypes(ViewerDocument& doc, MovieFile& file, std::span<const std::uint8_t> map) {
  Scan scan;
  // A map too short to hold the type list's offset reads it as 0.
  scan.typesCut = map.size() < kTypeListOffsetField + 2;
  const std::size_t typeList = ReadBE16(map, kTypeListOffsetField);
  // A type list whose count word lies outside the map holds no types.
  if (typeList + 2 > map.size()) return scan.typesCut = true, scan;
  const auto typeCount = static_cast<std::uint16_t>(ReadBE16(map, typeList) + 1);
  for (std::size_t i = 0; i < typeCount; ++i) {
    const std::size_t entry = typeList + 2 + kTypeEntrySize * i;
    // Type entries beyond the end of the map were never read.
    if (entry + kTypeEntrySize > map.size()) {
      scan.typesCut = true;
      break;
    }
    const auto code = map.subspan(entry, 4);
    const auto resourceCount = static_cast<std::uint16_t>(ReadBE16(map, entry + 4) + 1);
    const ReferenceList refs =
        ReferencesInMap(map, typeList + ReadBE16(map, entry + 6), resourceCount);
    if (IsType(code, "BITD")) {
      scan.bitmaps = true;
      scan.bitmapsDeclared = resourceCount;
      doc.BitmapCount = static_cast<std::int16_t>(refs.count);
      doc.hBitmapIndex = BuildIndex(map, refs);
      if (!doc.hBitmapIndex) return scan.stopped = true, scan;
      SortByUnsignedId(doc.hBitmapIndex);
    } else if (IsType(code, "CLUT")) {
      doc.ClutCount = static_cast<std::int16_t>(refs.count);
      doc.hClutIndex = BuildIndex(map, refs);
      if (!doc.hClutIndex) return scan.stopped = true, scan;
    } else if (IsType(code, "VWCR")) {
      // Only the first resource of the type holds the cast records.
      if (refs.count == 0) continue;
      doc.hCastData = ReadResourceData(file, ReferenceEntry(map, refs.start).offset());
      if (!doc.hCastData) return scan.stopped = true, scan;
      scan.cast = true;
      doc.CastDataSize = static_cast<std::uint32_t>(doc.hCastData.size());
      doc.CastBitmapCount = IndexCastRecords(doc);
    }
  }
  return scan;
}

// The resource map as the header places it: only the bytes the file holds
// (a map cut off by the end of the file is never completed with zeros).
struct MapRead {
  Block bytes;
  std::size_t declared = 0;
};

MapRead ReadMap(MovieFile& file, std::span<const std::uint8_t> header) {
  MapRead map;
  map.declared = ReadBE32(header, 12) & 0xFFFF;
  std::size_t got = 0;
  if (file.Seek(ReadBE32(header, 4)))
    got = static_cast<std::size_t>(std::min<std::uint64_t>(map.declared, file.Remaining()));
  map.bytes = Block::Obtain(got, Fill::Uninitialised);
  if (map.bytes && file.Read(map.bytes.bytes()) != got) map.bytes = Block::Obtain(0);
  return map;
}

std::string MapCutText(const MapRead& map) {
  return "the resource map is cut off by the end of the file (" + std::to_string(map.bytes.size()) +
         " of its " + CountOf(map.declared, "byte") + " are there)";
}

// Why a fork's BITD list holds fewer entries than it declares.
std::string ListCutText(const MapRead& map, std::size_t declared, std::size_t held) {
  if (map.bytes.size() < map.declared) return MapCutText(map);
  return "its BITD list declares " + std::to_string(declared) +
         (declared == 1 ? " entry" : " entries") + " but the resource map's stated length (" +
         CountOf(map.declared, "byte") + ") holds " + std::to_string(held);
}

std::int16_t ExplainFailure(ViewerDocument& doc, const Scan& scan, const MapRead& map) {
  if (scan.stopped) return Fail(doc, Outcome::NoMemory, "not enough memory for the movie's index");
  const bool mapCut = map.bytes.size() < map.declared;
  if (!scan.bitmaps) {
    if (mapCut) return Fail(doc, Outcome::Damaged, MapCutText(map));
    if (!scan.cast && scan.typesCut)
      return Fail(doc, Outcome::Damaged,
                  "the resource map's stated length (" + CountOf(map.declared, "byte") +
                      ") cuts off its type list");
    if (!scan.cast)
      return Fail(doc, Outcome::NotThisKind,
                  "a resource fork without Director cast data (no VWCR resource)");
    // The load fails as it always has, but a cast that lists bitmaps the map
    // does not name is a movie whose pictures are missing, not one without.
    if (doc.CastBitmapCount > 0)
      return Fail(doc, Outcome::Partial,
                  "the cast lists " +
                      CountOf(static_cast<std::uint16_t>(doc.CastBitmapCount), "bitmap") +
                      ", the file holds 0");
    return Fail(doc, Outcome::NoBitmaps, "the movie holds no bitmaps");
  }
  if (mapCut) return Fail(doc, Outcome::Damaged, MapCutText(map));
  return Fail(doc, Outcome::Damaged, "the movie has no cast data (no VWCR resource)");
}

// A loaded movie: whether its bitmaps are all there, and if not, why.
void ExplainLoad(ViewerDocument& doc, const Scan& scan, const MapRead& map) {
  const auto held = static_cast<std::size_t>(doc.BitmapCount);
  const bool listCut = scan.bitmapsDeclared > held;
  if (held == 0 && doc.CastBitmapCount == 0 && !listCut) {
    doc.Result = Outcome::NoBitmaps;
    doc.Reason = "the movie holds no bitmaps";
    return;
  }
  if (doc.BitmapCount == doc.CastBitmapCount && !listCut) return;
  doc.Result = Outcome::Partial;
  doc.Reason = "the cast lists " +
               CountOf(static_cast<std::uint16_t>(doc.CastBitmapCount), "bitmap") +
               ", the file holds " + std::to_string(held);
  if (listCut)
    doc.Reason += ": " + ListCutText(map, scan.bitmapsDeclared, held);
  else if (map.bytes.size() < map.declared)
    doc.Reason += ": " + MapCutText(map);
}

}  // namespace

std::int16_t LoadResFile(ViewerDocument& doc, const MovieSource& source, MessageSink& sink) {
  doc.hBitmapIndex.Release();
  doc.hClutIndex.Release();
  doc.hCastData.Release();
  ClearReason(doc);

  MovieFile file(source);
  if (!file.is_open()) return Fail(doc, Outcome::CannotRead, OpenFailure(source, errno));

  std::array<std::uint8_t, kHeaderLength> header{};
  const std::size_t headerRead = file.Seek(0) ? file.Read(header) : 0;
  if (headerRead < kHeaderFieldsLength) {
    if (IsFolder(source)) return Fail(doc, Outcome::CannotRead, SystemReason(EISDIR));
    if (file.Size() == 0) return Fail(doc, Outcome::NotThisKind, "the file is empty");
    return Fail(doc, Outcome::NotThisKind,
                "too short for a resource fork (" + CountOf(file.Size(), "byte") + ")");
  }
  if (ReadBE32(header, 0) != kDataAreaOffset)
    return Fail(doc, Outcome::NotThisKind,
                "not a Director resource fork (its resource data does not start at byte 256)");

  doc.BitmapCount = 0;
  doc.ClutCount = 0;
  doc.CastBitmapCount = 0;

  Scan scan;
  MapRead map = ReadMap(file, header);
  if (map.bytes)
    scan = ScanTypes(doc, file, map.bytes.bytes());
  else
    scan.stopped = true;
  file.Close();
  doc.CurIndex = 0;

  if (!scan.stopped && doc.BitmapCount != doc.CastBitmapCount)
    sink.Show(kCountWarning, kCaption, MessageStyle::IconHand);

  if (doc.hCastData && doc.hBitmapIndex) {
    ExplainLoad(doc, scan, map);
    return 1;
  }
  doc.hBitmapIndex.Release();
  doc.hCastData.Release();
  return ExplainFailure(doc, scan, map);
}

}  // namespace vexil
