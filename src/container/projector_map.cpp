/*
 * Finds the files bound into a projector and hands each on as a source. ReadProjectorMap goes from
 * the APPL header to its imap, from there to the mmap, and collects that table's File entries with
 * names from a Dict; KindOfBound and BoundMovieSource then take single entries of the result. The
 * first tag settles the byte order, which an Order value carries through the later reads. The
 * functions seek before they read, so they need no order of calls, but they leave the file's
 * position changed.
 */
#include "container/projector_map.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "container/identify.h"
#include "document/byte_order.h"

namespace vexil {

namespace {

// A chunk's tag and its 32-bit size; the sizes stored in the map leave these 8 bytes out.
constexpr std::size_t kHeaderSize = 8;
// The mmap's own header and entries, as in a movie's chunk table.
constexpr std::uint16_t kMmapHeaderMin = 12;
// An entry is read up to its offset field at bytes 8 to 11, so a shorter one would not hold it.
constexpr std::uint16_t kMmapEntryMin = 12;
// A projector binds a handful of files; its map can hold a few thousand
// entries at most, and a longer "Dict" names nothing more.
constexpr std::uint32_t kMostEntries = 65536;
constexpr std::uint32_t kMostDictBytes = 1024 * 1024;

// The tag must be four characters long, as the bounds check counts just four; bytes too short to
// hold it give false.
bool Is(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  return bytes.size() >= at + 4 &&
         std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

struct Order {
  bool little = false;
  std::uint32_t U32(std::span<const std::uint8_t> s, std::size_t at) const {
    return little ? ReadLE32(s, at) : ReadBE32(s, at);
  }
  std::uint16_t U16(std::span<const std::uint8_t> s, std::size_t at) const {
    return little ? ReadLE16(s, at) : ReadBE16(s, at);
  }
  // A tag as it is stored: reversed in little-endian files.
  bool Tag(std::span<const std::uint8_t> s, std::size_t at, std::string_view tag) const {
    if (!little) return Is(s, at, tag);
    const std::string reversed(tag.rbegin(), tag.rend());
    return Is(s, at, reversed);
  }
};

std::optional<Order> MapOrder(std::span<const std::uint8_t> head) {
  if (Is(head, 0, "RIFX") && Is(head, 8, "APPL")) return Order{false};
  if (Is(head, 0, "XFIR") && Is(head, 8, "LPPA")) return Order{true};
  return std::nullopt;
}

std::string BaseName(std::string_view path) {
  const auto cut = path.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// The paths a "Dict" holds, in order: each is stored as a 32-bit length
// (big-endian, as Director writes it on every platform; little-endian
// accepted too) and that many printable characters.
std::vector<std::string> DictPaths(std::span<const std::uint8_t> dict) {
  std::vector<std::string> paths;
  std::size_t at = 0;
  while (at + 4 < dict.size()) {
    const std::uint32_t be = ReadBE32(dict, at);
    const std::uint32_t le = ReadLE32(dict, at);
    bool taken = false;
    // A length from 3 to 255 fits one byte order at most: 00 00 00 12 is 18 read big-endian but
    // 0x12000000 read little-endian, which the range check rejects.
    for (const std::uint32_t length : {be, le}) {
      if (length < 3 || length > 255 || at + 4 + length > dict.size()) continue;
      const auto text = dict.subspan(at + 4, length);
      const bool printable = std::all_of(text.begin(), text.end(),
                                         [](std::uint8_t c) { return c >= 0x20 && c != 0x7F; });
      const std::string_view chars(reinterpret_cast<const char*>(text.data()), text.size());
      // Text without a dot or a path separator is not taken for a path, which helps keep chance
      // runs of printable bytes out of the names.
      if (!printable || chars.find_first_of(".:\\/") == std::string_view::npos) continue;
      paths.push_back(BaseName(chars));
      at += 4 + length;
      taken = true;
      break;
    }
    // No path starts here, so the scan slides on by one byte; this steps over other fields of the
    // Dict without knowing their layout.
    if (!taken) ++at;
  }
  return paths;
}

}  // namespace

bool IsProjectorMapAt(MovieFile& file, std::uint64_t offset) {
  std::array<std::uint8_t, 12> head{};
  return file.Seek(offset) && file.Read(head) == head.size() && MapOrder(head).has_value();
}

// A problem can come with files: those that run past the end are left out and counted, while the
// others are still returned.
ProjectorMap ReadProjectorMap(MovieFile& file, std::uint64_t offset) {
  ProjectorMap out;
  const std::uint64_t size = file.Size();
  std::array<std::uint8_t, 32> head{};
  if (!file.Seek(offset) || file.Read(head) != head.size()) {
    out.problem = "its map of bound files is cut short";
    return out;
  }
  const std::optional<Order> order = MapOrder(head);
  if (!order) {
    out.problem = "its map of bound files is missing";
    return out;
  }
  if (!order->Tag(head, 12, "imap")) {
    out.problem = "its map of bound files has no imap";
    return out;
  }
  // The imap's tag is at 12, its size at 16 and its data at 20; the mmap's offset is the second
  // 32-bit value there and counts from the start of the file, not of the map.
  const std::uint64_t mmapAt = order->U32(head, 24);
  std::array<std::uint8_t, kHeaderSize + 12> mh{};
  if (mmapAt >= size || !file.Seek(mmapAt) || file.Read(mh) != mh.size() ||
      !order->Tag(mh, 0, "mmap")) {
    out.problem =
        "its map of bound files points at offset " + std::to_string(mmapAt) + ", where no mmap is";
    return out;
  }
  const std::uint32_t mmapSize = order->U32(mh, 4);
  const std::uint16_t headerSize = order->U16(mh, 8);
  const std::uint16_t entrySize = order->U16(mh, 10);
  const std::uint32_t used = order->U32(mh, 16);
  // The order of these tests matters: headerSize and entrySize are checked before the subtraction
  // and division that use them. With mmapSize 120, headerSize 24 and entrySize 20, 96 / 20 allows
  // 4 entries at most. The offsets are 64-bit, so the sums cannot wrap.
  if (mmapAt + kHeaderSize + mmapSize > size || headerSize < kMmapHeaderMin ||
      entrySize < kMmapEntryMin || headerSize > mmapSize || used > kMostEntries ||
      used > (mmapSize - headerSize) / entrySize) {
    out.problem = "its map of bound files gives impossible sizes";
    return out;
  }
  std::vector<std::uint8_t> body(std::size_t{used} * entrySize);
  if (!file.Seek(mmapAt + kHeaderSize + headerSize) || file.Read(body) != body.size()) {
    out.problem = "its map of bound files cannot be read";
    return out;
  }
  std::vector<std::string> names;
  std::size_t cutShort = 0;
  for (std::uint32_t i = 0; i < used; ++i) {
    const auto entry = std::span(body).subspan(std::size_t{i} * entrySize, entrySize);
    const std::uint64_t length = order->U32(entry, 4);
    const std::uint64_t at = order->U32(entry, 8);
    // The first Dict that yields a path supplies the names; one that is too long or leaves the
    // file is passed over without a problem.
    if (order->Tag(entry, 0, "Dict") && names.empty() && length <= kMostDictBytes &&
        at + kHeaderSize + length <= size) {
      std::vector<std::uint8_t> dict(static_cast<std::size_t>(length));
      if (file.Seek(at + kHeaderSize) && file.Read(dict) == dict.size()) names = DictPaths(dict);
    }
    if (!order->Tag(entry, 0, "File")) continue;
    // The entry's size is the bound file's own RIFX size: its header comes
    // on top.
    if (at + kHeaderSize + length > size) {
      ++cutShort;
      continue;
    }
    out.files.push_back({"", at, kHeaderSize + length});
  }
  for (std::size_t k = 0; k < out.files.size() && k < names.size(); ++k)
    out.files[k].name = names[k];
  if (cutShort)
    out.problem = std::to_string(cutShort) +
                  (cutShort == 1 ? " bound file runs" : " bound files run") +
                  " past the end of the projector";
  return out;
}

BoundKind KindOfBound(MovieFile& file, const BoundFile& bound) {
  std::array<std::uint8_t, kIdentifyLength> head{};
  if (!file.Seek(bound.offset) || file.Read(head) != head.size()) return BoundKind::Other;
  if (Is(head, 0, "RIFF") && (Is(head, 8, "Xtra") || Is(head, 8, "artX"))) return BoundKind::Xtra;
  // An external cast of the bound movies, plain or compressed: asked for
  // before movies, as a cast file found alone opens like one.
  const bool rifx = Is(head, 0, "RIFX") || Is(head, 0, "XFIR");
  if (rifx &&
      (Is(head, 8, "MC95") || Is(head, 8, "59CM") || Is(head, 8, "FGDC") || Is(head, 8, "CDGF")))
    return BoundKind::Cast;
  if (IdentifyMovieBytes(head, bound.length) != MovieFormat::None) return BoundKind::Movie;
  return BoundKind::Other;
}

MovieSource BoundMovieSource(const MovieSource& holder, MovieFile& file, const BoundFile& bound) {
  std::array<std::uint8_t, 20> head{};
  const bool read = file.Seek(bound.offset) && file.Read(head) == head.size();
  const bool rifx = read && (Is(head, 0, "RIFX") || Is(head, 0, "XFIR"));
  const Order order{read && Is(head, 0, "XFIR")};
  const bool plain = rifx && (order.Tag(head, 8, "MV93") || order.Tag(head, 8, "MC95")) &&
                     order.Tag(head, 12, "imap");
  // A movie at offset 0 already starts where its offsets count from, so a plain range serves it
  // too.
  if (!plain || bound.offset == 0) return SubSource(holder, bound.offset, bound.length);
  // The header, then the imap that leads to the mmap; the mmap and every
  // chunk lie further on, where their offsets say.
  const std::uint64_t imapLength = std::min<std::uint64_t>(order.U32(head, 16), 256);
  // With an imap of 24 bytes in a movie at 500000 of length 40000, start is 12 + 8 + 24 = 44, and
  // the pieces are 44 bytes from 500000, then 539956 bytes from 44. Byte 510000 of the result is
  // thus byte 510000 of the holder.
  const std::uint64_t start = std::min<std::uint64_t>(12 + kHeaderSize + imapLength, bound.length);
  const std::uint64_t end = bound.offset + bound.length;
  std::vector<ByteExtent> pieces{{bound.offset, start}};
  if (end > start) pieces.push_back({start, end - start});
  return PiecesOf(holder, pieces);
}

}  // namespace vexil
