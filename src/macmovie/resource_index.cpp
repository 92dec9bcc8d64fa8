#include "macmovie/resource_index.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "document/block.h"
#include "document/byte_order.h"
#include "document/index_entry.h"
#include "document/movie_file.h"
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

enum class Scan { Complete, Stopped };

// Walks the type list and builds the document's indexes from the types it
// knows. Stops at the first block that cannot be obtained.
Scan ScanTypes(ViewerDocument& doc, MovieFile& file, std::span<const std::uint8_t> map) {
  const std::size_t typeList = ReadBE16(map, kTypeListOffsetField);
  // A type list whose count word lies outside the map holds no types.
  if (typeList + 2 > map.size()) return Scan::Complete;
  const auto typeCount = static_cast<std::uint16_t>(ReadBE16(map, typeList) + 1);
  for (std::size_t i = 0; i < typeCount; ++i) {
    const std::size_t entry = typeList + 2 + kTypeEntrySize * i;
    // Type entries beyond the end of the map were never read.
    if (entry + kTypeEntrySize > map.size()) break;
    const auto code = map.subspan(entry, 4);
    const auto resourceCount = static_cast<std::uint16_t>(ReadBE16(map, entry + 4) + 1);
    const ReferenceList refs =
        ReferencesInMap(map, typeList + ReadBE16(map, entry + 6), resourceCount);
    if (IsType(code, "BITD")) {
      doc.BitmapCount = static_cast<std::int16_t>(refs.count);
      doc.hBitmapIndex = BuildIndex(map, refs);
      if (!doc.hBitmapIndex) return Scan::Stopped;
      SortByUnsignedId(doc.hBitmapIndex);
    } else if (IsType(code, "CLUT")) {
      doc.ClutCount = static_cast<std::int16_t>(refs.count);
      doc.hClutIndex = BuildIndex(map, refs);
      if (!doc.hClutIndex) return Scan::Stopped;
    } else if (IsType(code, "VWCR")) {
      // Only the first resource of the type holds the cast records.
      if (refs.count == 0) continue;
      doc.hCastData = ReadResourceData(file, ReferenceEntry(map, refs.start).offset());
      if (!doc.hCastData) return Scan::Stopped;
      doc.CastDataSize = static_cast<std::uint32_t>(doc.hCastData.size());
      doc.CastBitmapCount = CountBitmapRecords(doc.hCastData.bytes());
    }
  }
  return Scan::Complete;
}

}  // namespace

std::int16_t LoadResFile(ViewerDocument& doc, const MovieSource& source, MessageSink& sink) {
  doc.hBitmapIndex.Release();
  doc.hClutIndex.Release();
  doc.hCastData.Release();

  MovieFile file(source);
  if (!file.is_open()) return 0;

  std::array<std::uint8_t, kHeaderLength> header{};
  const std::size_t headerRead = file.Seek(0) ? file.Read(header) : 0;
  if (headerRead < kHeaderFieldsLength || ReadBE32(header, 0) != kDataAreaOffset) return 0;

  doc.BitmapCount = 0;
  doc.ClutCount = 0;
  doc.CastBitmapCount = 0;

  Scan scan = Scan::Stopped;
  {
    // Zero-filled, so that a map cut off by the end of the file reads as zeros.
    Block map = Block::Obtain(ReadBE32(header, 12) & 0xFFFF, Fill::Zero);
    if (map) {
      if (file.Seek(ReadBE32(header, 4))) file.Read(map.bytes());
      scan = ScanTypes(doc, file, map.bytes());
    }
  }
  file.Close();
  doc.CurIndex = 0;

  if (scan == Scan::Complete && doc.BitmapCount != doc.CastBitmapCount)
    sink.Show(kCountWarning, kCaption, MessageStyle::IconHand);

  if (doc.hCastData && doc.hBitmapIndex) return 1;
  doc.hBitmapIndex.Release();
  doc.hCastData.Release();
  return 0;
}

}  // namespace vexil
