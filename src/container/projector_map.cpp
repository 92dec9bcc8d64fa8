#include "container/projector_map.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "container/archive_names.h"
#include "container/identify.h"
#include "container/mac_roman_text.h"
#include "document/byte_order.h"

namespace vexil {

namespace {

constexpr std::size_t kHeaderSize = 8;
// The mmap's own header and entries, as in a movie's chunk table.
constexpr std::uint16_t kMmapHeaderMin = 12;
constexpr std::uint16_t kMmapEntryMin = 12;
// A "Dict": the offset of its names (from its 8th byte) and their length,
// then its table of keys: a count at 8, its header and entry sizes at 16.
constexpr std::size_t kDictKeysAt = 8;
constexpr std::size_t kDictKeysHeaderMin = 20;
constexpr std::uint16_t kDictKeyMin = 8;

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

// The names a "Dict" gives the bound files, by the ordinal of their `File`
// entry: its keys are (offset of a name among the names, ordinal) pairs,
// sorted by name; each name is a 32-bit length and that many characters,
// the authoring-time path. Director 8 and later write it in the map's byte
// order, Director 4 big-endian inside a little-endian map: the order is the
// one in which the two sizes at its start add up to the chunk.
std::vector<std::string> DictNames(std::span<const std::uint8_t> dict, const Order& map,
                                   std::size_t files) {
  std::vector<std::string> names(files);
  if (dict.size() < kDictKeysAt) return names;
  for (const Order order : {map, Order{!map.little}}) {
    const std::uint64_t namesAt = kDictKeysAt + std::uint64_t{order.U32(dict, 0)};
    if (namesAt + order.U32(dict, 4) != dict.size() || namesAt < kDictKeysAt + kDictKeysHeaderMin)
      continue;
    const auto keys = dict.subspan(kDictKeysAt, static_cast<std::size_t>(namesAt) - kDictKeysAt);
    const auto values = dict.subspan(static_cast<std::size_t>(namesAt));
    const std::uint32_t count = order.U32(keys, 8);
    const std::uint16_t headerSize = order.U16(keys, 16);
    const std::uint16_t keySize = order.U16(keys, 18);
    if (keySize < kDictKeyMin || headerSize > keys.size() ||
        count > (keys.size() - headerSize) / keySize)
      return names;
    for (std::uint32_t k = 0; k < count; ++k) {
      const auto key = keys.subspan(headerSize + std::size_t{k} * keySize, kDictKeyMin);
      const std::uint32_t at = order.U32(key, 0);
      const std::uint32_t ordinal = order.U32(key, 4);
      if (ordinal >= files || values.size() < 4 || at > values.size() - 4) continue;
      const std::uint32_t length = order.U32(values, at);
      if (length > values.size() - at - 4) continue;
      const auto text = values.subspan(at + 4, length);
      const std::string name =
          map.little ? NameAsUtf8(std::string_view(reinterpret_cast<const char*>(text.data()),
                                                   text.size()),
                                  ArchiveKind::Iso9660)
                     : Utf8FromMacRoman(text);
      names[ordinal] = BaseName(name);
    }
    return names;
  }
  return names;
}

// The size a bound file's own header gives, header included: a movie's or
// cast's RIFX in its byte order; an Xtra's RIFF, big-endian in both; a
// Director 3 movie's RIFF, little-endian as every RIFF file.
std::optional<std::uint64_t> StatedSize(std::span<const std::uint8_t> head) {
  if (head.size() < kHeaderSize + 4) return std::nullopt;
  if (Is(head, 0, "RIFF") && Is(head, 8, "RMMP")) return kHeaderSize + ReadLE32(head, 4);
  if (Is(head, 0, "RIFX") || Is(head, 0, "RIFF")) return kHeaderSize + ReadBE32(head, 4);
  if (Is(head, 0, "XFIR")) return kHeaderSize + ReadLE32(head, 4);
  return std::nullopt;
}

// What a bound file's kind and layout are told from: the identifying bytes,
// and a movie's header with the length of its imap.
constexpr std::size_t kBoundHeadLength = std::max<std::size_t>(kIdentifyLength, 20);

std::vector<std::uint8_t> HeadAt(MovieFile& file, std::uint64_t at) {
  std::vector<std::uint8_t> head(kBoundHeadLength);
  head.resize(file.Seek(at) ? file.Read(head) : 0);
  return head;
}

struct FileEntry {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;  // as the entry gives it
  std::vector<std::uint8_t> head;
  std::optional<std::uint64_t> stated;
};

// The rule under which more entries agree with their bound files' own
// sizes and with where the next bound file starts (give or take a pad
// byte); Director 4's where neither does better.
EntryLength RuleByContent(const std::vector<FileEntry>& entries) {
  int afterHeader = 0;
  int whole = 0;
  std::vector<const FileEntry*> placed;
  for (const FileEntry& e : entries) {
    if (e.stated == e.length + kHeaderSize) ++afterHeader;
    if (e.stated == e.length) ++whole;
    placed.push_back(&e);
  }
  std::ranges::sort(placed, {}, &FileEntry::offset);
  for (std::size_t k = 1; k < placed.size(); ++k) {
    const FileEntry& e = *placed[k - 1];
    const std::uint64_t gap = placed[k]->offset - e.offset;
    if (gap == e.length + kHeaderSize || gap == e.length + kHeaderSize + 1) ++afterHeader;
    if (gap == e.length || gap == e.length + 1) ++whole;
  }
  return whole > afterHeader ? EntryLength::WholeFile : EntryLength::AfterHeader;
}

std::string Bytes(std::uint64_t n) {
  return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

}  // namespace

EntryLength EntryLengthOfTag(std::string_view tag) {
  const std::string reversed(tag.rbegin(), tag.rend());
  if (tag == "PJ93" || reversed == "PJ93") return EntryLength::AfterHeader;
  if (tag == "PJ01" || reversed == "PJ01") return EntryLength::WholeFile;
  return EntryLength::ByContent;
}

bool IsProjectorMapAt(MovieFile& file, std::uint64_t offset) {
  std::array<std::uint8_t, 12> head{};
  return file.Seek(offset) && file.Read(head) == head.size() && MapOrder(head).has_value();
}

ProjectorMap ReadProjectorMap(MovieFile& file, std::uint64_t offset, EntryLength rule) {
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
  // The entries must lie in the mmap, and the mmap in the file: what they
  // take is bounded by the file's own bytes.
  if (mmapAt + kHeaderSize + mmapSize > size || headerSize < kMmapHeaderMin ||
      entrySize < kMmapEntryMin || headerSize > mmapSize ||
      used > (mmapSize - headerSize) / entrySize) {
    out.problem = "its map of bound files gives impossible sizes";
    return out;
  }
  std::vector<std::uint8_t> body(std::size_t{used} * entrySize);
  if (!file.Seek(mmapAt + kHeaderSize + headerSize) || file.Read(body) != body.size()) {
    out.problem = "its map of bound files cannot be read";
    return out;
  }
  std::vector<FileEntry> entries;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> dictAt;
  for (std::uint32_t i = 0; i < used; ++i) {
    const auto entry = std::span(body).subspan(std::size_t{i} * entrySize, entrySize);
    const std::uint64_t length = order->U32(entry, 4);
    const std::uint64_t at = order->U32(entry, 8);
    if (order->Tag(entry, 0, "Dict") && !dictAt) dictAt.emplace(at, length);
    if (order->Tag(entry, 0, "File")) {
      std::vector<std::uint8_t> head = HeadAt(file, at);
      const std::optional<std::uint64_t> stated = StatedSize(head);
      entries.push_back({at, length, std::move(head), stated});
    }
  }
  if (rule == EntryLength::ByContent) rule = RuleByContent(entries);

  std::vector<std::string> names(entries.size());
  // A Dict that lies in the file is read whole: no more than its bytes.
  if (dictAt && dictAt->first + kHeaderSize + dictAt->second <= size) {
    std::vector<std::uint8_t> dict(static_cast<std::size_t>(dictAt->second));
    if (file.Seek(dictAt->first + kHeaderSize) && file.Read(dict) == dict.size())
      names = DictNames(dict, *order, entries.size());
  }

  std::size_t outside = 0;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    FileEntry& e = entries[k];
    if (e.offset >= size || size - e.offset < kHeaderSize) {
      ++outside;
      continue;
    }
    const std::uint64_t there = size - e.offset;
    const std::uint64_t claimed =
        rule == EntryLength::WholeFile ? e.length : e.length + kHeaderSize;
    const std::uint64_t length = std::min(claimed, there);
    // A bound file that the executable ends inside is read as far as it
    // goes: its chunks that lie whole are still there.
    const std::uint64_t wanted = std::max(claimed, e.stated.value_or(0));
    if (length == there && wanted > there) {
      if (!out.warning.empty()) out.warning += "; ";
      out.warning += "bound file " + std::to_string(k + 1) +
                     (names[k].empty() ? std::string() : " (" + names[k] + ")") + " ends " +
                     Bytes(wanted - there) +
                     " before its stated size, at the end of the projector: it is read as far "
                     "as it goes";
    }
    out.files.push_back({names[k], e.offset, length, std::move(e.head)});
  }
  if (outside)
    out.problem = std::to_string(outside) +
                  (outside == 1 ? " bound file lies" : " bound files lie") +
                  " past the end of the projector";
  return out;
}

BoundKind KindOfBound(const BoundFile& bound) {
  if (bound.head.size() < kIdentifyLength) return BoundKind::Other;
  const auto head = std::span(bound.head).first(kIdentifyLength);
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

MovieSource BoundMovieSource(const MovieSource& holder, const BoundFile& bound) {
  const std::span<const std::uint8_t> head = bound.head;
  const bool read = head.size() >= 20;
  const bool rifx = read && (Is(head, 0, "RIFX") || Is(head, 0, "XFIR"));
  const Order order{read && Is(head, 0, "XFIR")};
  const bool plain = rifx && (order.Tag(head, 8, "MV93") || order.Tag(head, 8, "MC95")) &&
                     order.Tag(head, 12, "imap");
  if (!plain || bound.offset == 0) return SubSource(holder, bound.offset, bound.length);
  // The header, then the imap that leads to the mmap; the mmap and every
  // chunk lie further on, where their offsets say.
  const std::uint64_t imapLength = std::min<std::uint64_t>(order.U32(head, 16), 256);
  const std::uint64_t start = std::min<std::uint64_t>(12 + kHeaderSize + imapLength, bound.length);
  const std::uint64_t end = bound.offset + bound.length;
  std::vector<ByteExtent> pieces{{bound.offset, start}};
  if (end > start) pieces.push_back({start, end - start});
  return PiecesOf(holder, pieces);
}

}  // namespace vexil
