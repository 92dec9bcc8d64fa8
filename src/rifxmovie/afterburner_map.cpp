#include "rifxmovie/afterburner_map.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <map>
#include <numeric>

#include "document/block.h"
#include "rifxmovie/afterburner_cursor.h"
#include "rifxmovie/afterburner_inflate.h"
#include "rifxmovie/compressed_chunks.h"

namespace vexil::rifx {

namespace {

constexpr std::uint64_t kSectionsStart = 12;
constexpr std::uint32_t kSegmentId = kInitialLoadSegment;
// Resources kept inside the initial load segment carry this offset.
constexpr std::uint32_t kInSegment = 0xFFFF'FFFFu;
// The compressors' list: a 16-bit count, then as many 16-byte GUIDs (their
// names follow, and are not read). Only that much of it is ever inflated.
constexpr std::size_t kGuidBytes = 16;
constexpr std::size_t kMostGuidListBytes = 2 + std::size_t{0xFFFF} * kGuidBytes;
// Per resource at least: five one-byte numbers and a tag.
constexpr std::size_t kLeastResourceBytes = 9;

// A GUID as its file keeps it: u32, u16, u16 in the file's byte order, then
// eight bytes as they are.
struct Guid {
  std::uint32_t a = 0;
  std::uint16_t b = 0, c = 0;
  std::array<std::uint8_t, 8> d{};
  bool operator==(const Guid&) const = default;
};

// Pairs a GUID with the way its chunks are stored; the map itself names compressors only by their
// place in the file's list.
struct KnownCompressor {
  Guid guid;
  ChunkStorage storage;
};

constexpr std::array<KnownCompressor, 4> kCompressors{{
    {{0xAC99E904, 0x0070, 0x0B36, {0x00, 0x00, 0x08, 0x00, 0x07, 0x37, 0x7A, 0x34}},
     ChunkStorage::Zlib},
    {{0xAC99982E, 0x005D, 0x0D50, {0x00, 0x00, 0x08, 0x00, 0x07, 0x37, 0x7A, 0x34}},
     ChunkStorage::Stored},
    {{0x7204A889, 0xAFD0, 0x11CF, {0xA2, 0x22, 0x00, 0xA0, 0x24, 0x53, 0x44, 0x4C}},
     ChunkStorage::Sound},
    {{0x8A4679A1, 0x3720, 0x11D0, {0x92, 0x23, 0x00, 0xA0, 0xC9, 0x08, 0x68, 0xB1}},
     ChunkStorage::FontMap},
}};

// An unfamiliar GUID gives Unknown rather than a failure, so the list keeps its length and later
// indexes still point at the right compressor. A file is not refused merely for listing it.
ChunkStorage StorageOf(const Guid& guid) {
  for (const KnownCompressor& k : kCompressors)
    if (k.guid == guid) return k.storage;
  return ChunkStorage::Unknown;
}

// "AC99E904-0070-0B36-0000-080007377A34", as GUIDs are written.
std::string GuidText(const Guid& g) {
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                static_cast<unsigned>(g.a), unsigned{g.b}, unsigned{g.c}, unsigned{g.d[0]},
                unsigned{g.d[1]}, unsigned{g.d[2]}, unsigned{g.d[3]}, unsigned{g.d[4]},
                unsigned{g.d[5]}, unsigned{g.d[6]}, unsigned{g.d[7]});
  return text;
}

// One section: its tag and its body, read from the file at `at`.
class SectionReader {
 public:
  SectionReader(MovieFile& file, const ChunkTable& table) : file_(file), table_(table) {}

  // The tag and the number after it; at moves past both.
  bool Head(std::uint32_t tag, std::uint32_t& number, std::string& reason) {
    // Four tag bytes and the five that a base-128 number may take at most. Near the end of the
    // file fewer may arrive, and five are enough for a tag and a one-byte number.
    std::array<std::uint8_t, 9> head{};
    if (!file_.Seek(at_)) return Short(tag, reason);
    const std::size_t got = file_.Read(head);
    if (got < 5) return Short(tag, reason);
    const std::uint32_t found = table_.U32(head, 0);
    if (found != tag) {
      reason = "compressed file: no " + TagText(tag) + " section at offset " + std::to_string(at_) +
               " (found " + TagText(found) + ")";
      return false;
    }
    SectionCursor cursor{std::span<const std::uint8_t>(head).subspan(4, got - 4)};
    const std::optional<std::uint32_t> n = cursor.Varint();
    if (!n) {
      reason = "compressed file: the length of its " + TagText(tag) + " section never ends";
      return false;
    }
    number = *n;
    // Only the bytes the number really used are passed over; the others read ahead belong to the
    // body. A length of 300 is stored as 0x82 0x2C, so a head at offset 12 leaves at_ at 12 + 4 +
    // 2 = 18.
    at_ += 4 + cursor.Position();
    return true;
  }

  // The next `length` bytes of section `tag`.
  std::optional<std::vector<std::uint8_t>> Body(std::uint32_t tag, std::uint32_t length,
                                                std::string& reason) {
    // The first test keeps the subtraction from wrapping, and subtracting instead of adding keeps
    // the second from overflowing. Both come before the vector is made, so a stated length cannot
    // claim more memory than the file has bytes.
    if (at_ > table_.fileSize || length > table_.fileSize - at_) {
      reason = "compressed file: its " + TagText(tag) + " section (" + std::to_string(length) +
               " bytes at offset " + std::to_string(at_) + ") runs past the end of the file";
      return std::nullopt;
    }
    std::vector<std::uint8_t> body(length);
    if (!file_.Seek(at_) || file_.Read(body) != body.size()) {
      Short(tag, reason);
      return std::nullopt;
    }
    at_ += length;
    return body;
  }

  // Just after the head of FGEI this is the base that mapped offsets are added to.
  std::uint64_t at() const { return at_; }

 private:
  bool Short(std::uint32_t tag, std::string& reason) const {
    reason = "compressed file: cut short in its " + TagText(tag) + " section";
    return false;
  }

  MovieFile& file_;
  const ChunkTable& table_;
  std::uint64_t at_ = kSectionsStart;
};

// Compressors are known by GUID only: their names change between versions
// ("Macromedia ziplib", "Adobe ziplib"). Those not known are named in
// `unknown`, with the name the list gives them.
std::optional<std::vector<ChunkStorage>> ReadCompressors(std::span<const std::uint8_t> body,
                                                         bool littleEndian, std::string& unknown,
                                                         std::string& reason) {
  std::string why;
  const auto list = InflateFirst(body, kMostGuidListBytes, why);
  if (!list) {
    reason = "compressed file: its list of compressors (Fcdr) cannot be read: " + why;
    return std::nullopt;
  }
  SectionCursor cursor(*list);
  const std::optional<std::uint16_t> count = cursor.U16(littleEndian);
  if (!count || *count > cursor.Left() / kGuidBytes) {
    reason = "compressed file: its list of compressors (Fcdr) is cut short";
    return std::nullopt;
  }
  std::vector<ChunkStorage> out;
  std::vector<Guid> guids;
  for (std::uint16_t i = 0; i < *count; ++i) {
    Guid g;
    g.a = *cursor.U32(littleEndian);
    g.b = *cursor.U16(littleEndian);
    g.c = *cursor.U16(littleEndian);
    const auto rest = *cursor.Take(8);
    std::copy(rest.begin(), rest.end(), g.d.begin());
    out.push_back(StorageOf(g));
    guids.push_back(g);
  }
  // Then one NUL-terminated name each, in the same order; a list cut short
  // leaves names out.
  const auto names = *cursor.Take(cursor.Left());
  auto at = names.begin();
  for (std::uint16_t i = 0; i < *count; ++i) {
    const auto nul = std::find(at, names.end(), std::uint8_t{0});
    // A name is a few words; a longer one is cut for the reason.
    const std::string name(at, nul - at > 64 ? at + 64 : nul);
    at = nul == names.end() ? nul : nul + 1;
    if (out[i] != ChunkStorage::Unknown) continue;
    unknown += (unknown.empty() ? "" : ", ") + GuidText(guids[i]);
    if (!name.empty()) unknown += " \"" + name + "\"";
  }
  return out;
}

// An index past the list counts as Unknown, the same as an unfamiliar GUID, and it is left to
// whoever needs the bytes to refuse it.
ChunkStorage StorageAt(const std::vector<ChunkStorage>& compressors, std::uint32_t index) {
  return index < compressors.size() ? compressors[index] : ChunkStorage::Unknown;
}

// The chunk map's bytes: the ABMP body after its compressor and length.
std::optional<std::vector<std::uint8_t>> InflateMap(std::span<const std::uint8_t> body,
                                                    const std::vector<ChunkStorage>& compressors,
                                                    std::string& reason) {
  SectionCursor cursor(body);
  const std::optional<std::uint32_t> compressor = cursor.Varint();
  const std::optional<std::uint32_t> length = compressor ? cursor.Varint() : std::nullopt;
  if (!length) {
    reason = "compressed file: the head of its chunk map (ABMP) never ends";
    return std::nullopt;
  }
  const auto stored = body.subspan(cursor.Position());
  const ChunkStorage storage = StorageAt(compressors, *compressor);
  if (storage == ChunkStorage::Stored) {
    if (stored.size() != *length) {
      reason = "compressed file: its chunk map (ABMP) holds " + std::to_string(stored.size()) +
               " bytes, not the " + std::to_string(*length) + " it states";
      return std::nullopt;
    }
    return std::vector<std::uint8_t>(stored.begin(), stored.end());
  }
  if (storage != ChunkStorage::Zlib) {
    reason =
        "compressed file: its chunk map (ABMP) is compressed by a method this program "
        "does not know";
    return std::nullopt;
  }
  // What its stored bytes can inflate to, refused before anything is made
  // for it; within that, no more than one block may hold.
  if (*length > MostInflatedBytes(stored.size()) || *length > kBlockCeiling) {
    reason = "compressed file: its chunk map (ABMP) claims " + std::to_string(*length) +
             " bytes, more than its " + std::to_string(stored.size()) + " stored bytes can hold";
    return std::nullopt;
  }
  std::string why;
  auto map = InflateExactly(stored, *length, why);
  if (!map) reason = "compressed file: its chunk map (ABMP) cannot be read: " + why;
  return map;
}

struct MappedResource {
  std::uint32_t id = 0;
  std::uint32_t offset = 0;
  std::uint32_t stored = 0;
  std::uint32_t size = 0;
  std::uint32_t compressor = 0;
  std::uint32_t tag = 0;
};

std::optional<std::vector<MappedResource>> ParseMap(std::span<const std::uint8_t> map,
                                                    bool littleEndian, std::string& reason) {
  SectionCursor cursor(map);
  std::optional<std::uint32_t> count;
  // The first two numbers are read only to get past them; the third is the count. The && stops at
  // the first number that cannot be read and leaves count empty.
  if (cursor.Varint() && cursor.Varint()) count = cursor.Varint();
  if (!count) {
    reason =
        "compressed file: the head of its chunk map (ABMP) is cut short or holds a number "
        "that never ends";
    return std::nullopt;
  }
  // Checked before reserve, so the count cannot ask for more entries than the bytes could hold: 90
  // bytes left allow at most 10.
  if (*count > cursor.Left() / kLeastResourceBytes) {
    reason = "compressed file: its chunk map (ABMP) claims " + std::to_string(*count) +
             " resources, more than its " + std::to_string(map.size()) + " bytes hold";
    return std::nullopt;
  }
  std::vector<MappedResource> out;
  out.reserve(*count);
  for (std::uint32_t i = 0; i < *count; ++i) {
    // id, offset, stored size, inflated size, compressor; then the tag.
    std::array<std::optional<std::uint32_t>, 5> v;
    // Stopping at the first failure leaves the later places empty, so a value in v[4] proves that
    // all five were read.
    for (auto& n : v)
      if (!(n = cursor.Varint())) break;
    const std::optional<std::uint32_t> tag = v[4] ? cursor.U32(littleEndian) : std::nullopt;
    if (!tag) {
      reason = "compressed file: entry " + std::to_string(i) +
               " of its chunk map (ABMP) is cut short or holds a number that never ends";
      return std::nullopt;
    }
    out.push_back({*v[0], *v[1], *v[2], *v[3], *v[4], *tag});
  }
  return out;
}

// The initial load segment inflated, and where each resource's bytes are
// in it.
bool ReadSegment(MovieFile& file, ChunkTable& table, std::string& reason) {
  std::vector<std::uint8_t> segment;
  std::map<std::uint32_t, CompressedChunks::Stretch> inSegment;
  std::uint32_t segmentAt = 0;
  if (const ChunkEntry* e = table.Find(kSegmentId); e && e->tag == Tag("ILS ")) {
    const std::uint64_t at = e->offset;
    segmentAt = e->offset;
    if (at > table.fileSize || e->storedSize > table.fileSize - at) {
      reason = "compressed file: its initial load segment (" + std::to_string(e->storedSize) +
               " bytes at offset " + std::to_string(at) + ") runs past the end of the file";
      return false;
    }
    if (e->storage != ChunkStorage::Zlib && e->storage != ChunkStorage::Stored) {
      reason =
          "compressed file: its initial load segment is compressed by a method this "
          "program does not know";
      return false;
    }
    if ((e->storage == ChunkStorage::Zlib && e->size > MostInflatedBytes(e->storedSize)) ||
        e->size > kBlockCeiling) {
      reason = "compressed file: its initial load segment claims " + std::to_string(e->size) +
               " bytes, more than its " + std::to_string(e->storedSize) + " stored bytes can hold";
      return false;
    }
    std::vector<std::uint8_t> stored(e->storedSize);
    if (!file.Seek(at) || file.Read(stored) != stored.size()) {
      reason = "compressed file: its initial load segment cannot be read";
      return false;
    }
    if (e->storage == ChunkStorage::Stored) {
      if (stored.size() != e->size) {
        reason = "compressed file: its initial load segment holds " +
                 std::to_string(stored.size()) + " bytes, not the " + std::to_string(e->size) +
                 " its map states";
        return false;
      }
      segment = std::move(stored);
    } else {
      std::string why;
      auto inflated = InflateExactly(stored, e->size, why);
      if (!inflated) {
        reason = "compressed file: its initial load segment cannot be read: " + why;
        return false;
      }
      segment = std::move(*inflated);
    }
    SectionCursor cursor(segment);
    while (cursor.Left() > 0) {
      const std::optional<std::uint32_t> id = cursor.Varint();
      const ChunkEntry* inside = id ? table.Find(*id) : nullptr;
      if (!inside || !inside->initialLoad) {
        reason = "compressed file: its initial load segment holds " +
                 (id ? "resource " + std::to_string(*id) + ", which the map does not place there"
                     : std::string("a resource id that never ends"));
        return false;
      }
      const std::size_t at = cursor.Position();
      if (!cursor.Take(inside->size)) {
        reason = "compressed file: resource " + std::to_string(*id) + " (" + TagText(inside->tag) +
                 ") runs past the end of the initial load segment";
        return false;
      }
      // A repeated resource keeps its first bytes.
      inSegment.emplace(*id, CompressedChunks::Stretch{at, inside->size});
    }
  }
  // A resource the map places in the segment that the segment does not
  // hold is absent, unless it is empty.
  for (auto& [id, e] : table.entries) {
    if (!e.initialLoad) continue;
    e.offset = segmentAt;
    if (inSegment.contains(id)) continue;
    if (e.size == 0)
      inSegment.emplace(id, CompressedChunks::Stretch{0, 0});
    else
      e.tag = Tag("free");
  }
  table.chunks = std::make_shared<CompressedChunks>(std::move(segment), std::move(inSegment));
  return true;
}

// The table's entries from the map: the chunk number is the resource id.
// Ids are sparse and in no order; the table holds one entry per id present,
// whatever its value, and a repeated id keeps its first entry.
void PlaceResources(const std::vector<MappedResource>& resources,
                    const std::vector<ChunkStorage>& compressors, std::uint64_t base,
                    ChunkTable& table) {
  std::vector<std::size_t> order(resources.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return resources[a].id < resources[b].id; });
  table.entries = {};
  table.entries.reserve(resources.size());
  for (const std::size_t i : order) {
    const MappedResource& r = resources[i];
    ChunkEntry e{r.tag, r.size, 0};
    e.storedSize = r.stored;
    e.storage = StorageAt(compressors, r.compressor);
    e.initialLoad = r.offset == kInSegment && r.id != kSegmentId;
    // Where the stored bytes are in the file; a segment resource is given
    // the segment's. Offsets beyond 32 bits lie past any file this reads and
    // are refused when read.
    e.offset = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(base + r.offset, std::numeric_limits<std::uint32_t>::max()));
    // Sorted by id, first entry first: a later one of the same id is not added.
    table.entries.Add(r.id, e);
  }
}

}  // namespace

bool ReadCompressedTable(MovieFile& file, ChunkTable& table, std::string& reason) {
  SectionReader sections(file, table);
  std::uint32_t length = 0;
  if (!sections.Head(Tag("Fver"), length, reason) || !sections.Body(Tag("Fver"), length, reason))
    return false;
  if (!sections.Head(Tag("Fcdr"), length, reason)) return false;
  const auto fcdr = sections.Body(Tag("Fcdr"), length, reason);
  if (!fcdr) return false;
  const auto compressors =
      ReadCompressors(*fcdr, table.littleEndian, table.unknownCompressors, reason);
  if (!compressors) return false;
  if (!sections.Head(Tag("ABMP"), length, reason)) return false;
  const auto abmp = sections.Body(Tag("ABMP"), length, reason);
  if (!abmp) return false;
  const auto map = InflateMap(*abmp, *compressors, reason);
  if (!map) return false;
  const auto resources = ParseMap(*map, table.littleEndian, reason);
  if (!resources) return false;
  std::uint32_t ignored = 0;
  if (!sections.Head(Tag("FGEI"), ignored, reason)) return false;

  PlaceResources(*resources, *compressors, sections.at(), table);
  if (!ReadSegment(file, table, reason)) return false;
  table.compressed = true;
  return true;
}

}  // namespace vexil::rifx
