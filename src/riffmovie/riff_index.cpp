#include "riffmovie/riff_index.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "document/index_entry.h"
#include "document/movie_file.h"
#include "document/reason.h"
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

std::string ChunkName(std::uint32_t id) {
  std::string name;
  for (int i = 0; i < 4; ++i) {
    const auto c = static_cast<char>((id >> (8 * i)) & 0xFF);
    name += c >= 0x20 && c < 0x7F ? c : '?';
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::string At(std::uint64_t offset) {
  return " at byte " + std::to_string(offset);
}

// Indexes every top-level chunk with the ID from offset 12 on. False, with
// the reason in doc, on a short read of an ID number, a failed step out of a
// chunk, more entries than an index holds, or an index block that cannot be
// obtained. The entries are gathered first and the block obtained once, so
// that a movie of thousands of chunks is not copied once per chunk.
bool ScanChunks(ViewerDocument& doc, RiffWalker& walker, MovieFile& file, std::uint32_t chunkId,
                Block& index, std::int16_t& count, OrderCheck* order) {
  count = 0;
  if (!walker.Rewind()) return Fail(doc, Outcome::CannotRead, "the file cannot be read") != 0;
  std::vector<IndexEntry> entries;
  while (const std::optional<RiffChunkHeader> chunk = walker.Find(chunkId)) {
    if (entries.size() + 1 > kMaxIndexEntries)
      return Fail(doc, Outcome::Refused,
                  "more than " + CountOf(kMaxIndexEntries, ChunkName(chunkId) + " chunk")) != 0;
    std::array<std::uint8_t, 4> idBytes{};
    if (file.Read(idBytes) != idBytes.size())
      return Fail(doc, Outcome::Damaged,
                  "the " + ChunkName(chunkId) + " chunk" + At(chunk->headerOffset()) +
                      " is cut off by the end of the file") != 0;
    const std::uint32_t id = ReadLE32(idBytes, 0);
    const auto headerOffset = static_cast<std::uint32_t>(chunk->headerOffset());
    entries.push_back(IndexEntry::Make(static_cast<std::uint16_t>(id & 0xFFFF), headerOffset));
    if (order) order->Apply(id);
    ++count;
    if (!walker.Leave(*chunk))
      return Fail(doc, Outcome::Damaged,
                  "the " + ChunkName(chunkId) + " chunk" + At(chunk->headerOffset()) +
                      " declares a size beyond any file") != 0;
  }
  if (entries.empty()) return true;
  index = Block::Obtain(entries.size() * kIndexEntrySize, Fill::Uninitialised);
  if (!index) return Fail(doc, Outcome::NoMemory, "not enough memory for the movie's index") != 0;
  for (std::size_t k = 0; k < entries.size(); ++k) PutIndexEntry(index, k, entries[k]);
  return true;
}

// Keeps the cast records of the first "VWCR" chunk. False when the chunk is
// too short to hold its prefix, or its records cannot be read whole.
bool ReadCastData(ViewerDocument& doc, RiffWalker& walker, MovieFile& file) {
  doc.CastBitmapCount = 0;
  if (!walker.Rewind()) return Fail(doc, Outcome::CannotRead, "the file cannot be read") != 0;
  const std::optional<RiffChunkHeader> chunk = walker.Find(FourCC("VWCR"));
  if (!chunk) return true;
  const std::string where = "the VWCR chunk" + At(chunk->headerOffset());
  if (chunk->size < rmmp::kDataPrefix)
    return Fail(doc, Outcome::Damaged,
                where + " is too short (" + CountOf(chunk->size, "byte") + ")") != 0;
  doc.CastDataSize = chunk->size - rmmp::kDataPrefix;
  // A size running past the end of the file is a short read; nothing is
  // obtained for bytes the file cannot supply.
  if (!file.Skip(rmmp::kDataPrefix) || doc.CastDataSize > file.Remaining())
    return Fail(doc, Outcome::Damaged, where + " is cut off by the end of the file") != 0;
  doc.hCastData = Block::Obtain(doc.CastDataSize, Fill::Uninitialised);
  if (!doc.hCastData)
    return Fail(doc, Outcome::NoMemory, "not enough memory for the cast data") != 0;
  if (file.Read(doc.hCastData.bytes()) != doc.CastDataSize)
    return Fail(doc, Outcome::CannotRead, where + " cannot be read") != 0;
  doc.CastBitmapCount = IndexCastRecords(doc);
  return true;
}

// Why the outer chunk is not that of a movie.
std::int16_t ExplainNotAMovie(ViewerDocument& doc, MovieFile& file) {
  std::array<std::uint8_t, 12> head{};
  const std::size_t got = file.Seek(0) ? file.Read(head) : 0;
  if (got == 0 && file.Size() == 0) return Fail(doc, Outcome::NotThisKind, "the file is empty");
  if (got < 4 || ReadLE32(head, 0) != FourCC("RIFF"))
    return Fail(doc, Outcome::NotThisKind, "not a RIFF file");
  if (got < head.size())
    return Fail(doc, Outcome::NotThisKind, "a RIFF file cut off in its header");
  return Fail(doc, Outcome::NotThisKind,
              "a RIFF file of form \"" + ChunkName(ReadLE32(head, 8)) + "\", not a Director movie");
}

// The end of the file's bytes, when it comes before the end the RIFF chunk
// declares.
std::string CutText(const RiffWalker& walker, std::uint64_t fileSize) {
  if (walker.declaredEnd() <= fileSize) return {};
  return "the file ends " + CountOf(walker.declaredEnd() - fileSize, "byte") +
         " before the end its RIFF header declares";
}

}  // namespace

std::int16_t LoadMMMFile(ViewerDocument& doc, const MovieSource& source, MessageSink& sink) {
  doc.hBitmapIndex.Release();
  doc.hClutIndex.Release();
  doc.hCastData.Release();
  ClearReason(doc);

  MovieFile file(source);
  if (!file.is_open()) return Fail(doc, Outcome::CannotRead, OpenFailure(source, errno));
  RiffWalker walker(file);
  if (!walker.Enter(FourCC("RMMP"))) {
    if (IsFolder(source)) return Fail(doc, Outcome::CannotRead, SystemReason(EISDIR));
    return ExplainNotAMovie(doc, file);
  }

  OrderCheck order;
  const bool read =
      ScanChunks(doc, walker, file, FourCC("DIB "), doc.hBitmapIndex, doc.BitmapCount, &order) &&
      ScanChunks(doc, walker, file, FourCC("CLUT"), doc.hClutIndex, doc.ClutCount, nullptr) &&
      ReadCastData(doc, walker, file);
  const std::string cut = CutText(walker, file.Size());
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
  const std::string because = cut.empty() ? std::string{} : ": " + cut;
  if (doc.hCastData.present() && doc.hBitmapIndex.present()) {
    if (doc.BitmapCount != doc.CastBitmapCount) {
      doc.Result = Outcome::Partial;
      doc.Reason = "the cast lists " +
                   CountOf(static_cast<std::uint16_t>(doc.CastBitmapCount), "bitmap") +
                   ", the file holds " + std::to_string(doc.BitmapCount) + because;
    }
    return 1;
  }
  const bool bitmaps = doc.hBitmapIndex.present();
  doc.hBitmapIndex.Release();
  doc.hCastData.Release();
  if (!bitmaps) {
    if (!cut.empty()) return Fail(doc, Outcome::Damaged, "no bitmap is there" + because);
    return Fail(doc, Outcome::NoBitmaps, "the movie holds no bitmaps");
  }
  return Fail(doc, Outcome::Damaged, "the movie has no cast data (no VWCR chunk)" + because);
}

}  // namespace vexil
