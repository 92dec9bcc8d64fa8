#include "riffmovie/riff_index.h"

#include <array>
#include <cstddef>
#include <vector>

#include "document/index_entry.h"
#include "document/movie_file.h"
#include "macmovie/cast_records.h"
#include "riffmovie/riff_walker.h"
#include "riffmovie/rmmp_layout.h"

namespace vexil {

namespace {

constexpr std::string_view kCaption = "LoadMMMFile";
constexpr std::string_view kCountWarning = "VWCRとDIBの数が一致しません";
constexpr std::string_view kOrderWarning = "BITDの順番がそろっていません";

// An index block's size is a 16-bit quantity: 10,922 entries of 6 bytes.
constexpr std::size_t kMaxIndexEntries = 0xFFFF / kIndexEntrySize;

// Keeps the highest bitmap ID as a signed 16-bit value and compares each new
// 32-bit ID, unsigned, with it sign-extended: IDs must rise strictly from 1,
// and the low 16 bits carry on.
class OrderCheck {
 public:
  void Apply(std::uint32_t id) {
    const auto highest = static_cast<std::uint32_t>(static_cast<std::int32_t>(highest_));
    if (id > highest)
      highest_ = static_cast<std::int16_t>(id & 0xFFFF);
    else
      inOrder_ = false;
  }
  bool inOrder() const { return inOrder_; }

 private:
  std::int16_t highest_ = 0;
  bool inOrder_ = true;
};

// Indexes every top-level chunk with the ID from offset 12 on. False on a
// short read of an ID number, a failed step out of a chunk, more entries than
// an index holds, or an index block that cannot be obtained. The entries are
// gathered first and the block obtained once, so that a movie of thousands of
// chunks is not copied once per chunk.
bool ScanChunks(RiffWalker& walker, MovieFile& file, std::uint32_t chunkId, Block& index,
                std::int16_t& count, OrderCheck* order) {
  count = 0;
  if (!walker.Rewind()) return false;
  std::vector<IndexEntry> entries;
  while (const std::optional<RiffChunkHeader> chunk = walker.Find(chunkId)) {
    if (entries.size() + 1 > kMaxIndexEntries) return false;
    std::array<std::uint8_t, 4> idBytes{};
    if (file.Read(idBytes) != idBytes.size()) return false;
    const std::uint32_t id = ReadLE32(idBytes, 0);
    const auto headerOffset = static_cast<std::uint32_t>(chunk->headerOffset());
    entries.push_back(IndexEntry::Make(static_cast<std::uint16_t>(id & 0xFFFF), headerOffset));
    if (order) order->Apply(id);
    ++count;
    if (!walker.Leave(*chunk)) return false;
  }
  if (entries.empty()) return true;
  index = Block::Obtain(entries.size() * kIndexEntrySize, Fill::Uninitialised);
  if (!index) return false;
  for (std::size_t k = 0; k < entries.size(); ++k) PutIndexEntry(index, k, entries[k]);
  return true;
}

// Keeps the cast records of the first "VWCR" chunk. False when the chunk is
// too short to hold its prefix, or its records cannot be read whole.
bool ReadCastData(ViewerDocument& doc, RiffWalker& walker, MovieFile& file) {
  doc.CastBitmapCount = 0;
  if (!walker.Rewind()) return false;
  const std::optional<RiffChunkHeader> chunk = walker.Find(FourCC("VWCR"));
  if (!chunk) return true;
  if (chunk->size < rmmp::kDataPrefix) return false;
  doc.CastDataSize = chunk->size - rmmp::kDataPrefix;
  if (!file.Skip(rmmp::kDataPrefix)) return false;
  // A size running past the end of the file is a short read; nothing is
  // obtained for bytes the file cannot supply.
  if (doc.CastDataSize > file.Remaining()) return false;
  doc.hCastData = Block::Obtain(doc.CastDataSize, Fill::Uninitialised);
  if (!doc.hCastData) return false;
  if (file.Read(doc.hCastData.bytes()) != doc.CastDataSize) return false;
  doc.CastBitmapCount = CountBitmapRecords(doc.hCastData.bytes());
  return true;
}

}  // namespace

std::int16_t LoadMMMFile(ViewerDocument& doc, const MovieSource& source, MessageSink& sink) {
  doc.hBitmapIndex.Release();
  doc.hClutIndex.Release();
  doc.hCastData.Release();

  MovieFile file(source);
  if (!file.is_open()) return 0;
  RiffWalker walker(file);
  if (!walker.Enter(FourCC("RMMP"))) return 0;

  OrderCheck order;
  const bool read =
      ScanChunks(walker, file, FourCC("DIB "), doc.hBitmapIndex, doc.BitmapCount, &order) &&
      ScanChunks(walker, file, FourCC("CLUT"), doc.hClutIndex, doc.ClutCount, nullptr) &&
      ReadCastData(doc, walker, file);
  file.Close();
  if (!read) {
    doc.hBitmapIndex.Release();
    doc.hCastData.Release();
    return 0;
  }

  doc.CurIndex = 0;
  if (doc.BitmapCount != doc.CastBitmapCount)
    sink.Show(kCountWarning, kCaption, MessageStyle::IconHand);
  if (!order.inOrder()) sink.Show(kOrderWarning, kCaption, MessageStyle::IconHand);
  if (doc.hCastData.present() && doc.hBitmapIndex.present()) return 1;
  doc.hBitmapIndex.Release();
  doc.hCastData.Release();
  return 0;
}

}  // namespace vexil
