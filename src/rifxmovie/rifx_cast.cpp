#include "rifxmovie/rifx_cast.h"

#include <algorithm>
#include <span>

#include "document/byte_order.h"
#include "rifxmovie/cast_file_finder.h"
#include "rifxmovie/cast_info.h"
#include "rifxmovie/shared_data.h"

namespace vexil::rifx {

namespace {

using ByteSpan = std::span<const std::uint8_t>;

constexpr std::uint32_t kBitmapType = 1;
constexpr std::uint32_t kPaletteType = 4;
constexpr std::uint32_t kSoundType = 6;

// Positions are stepped through with 16-bit numbers.
constexpr std::size_t kMostPositions = 0x7FFF;

// The owner links of one file (its KEY* chunk).
class OwnerLinks {
 public:
  // An entry holds the child chunk at byte 0, its parent at 4 and the tag at 8, which is why
  // entries under 12 bytes are refused. These fields are read through the table's own U16 and U32,
  // unlike the cast records below, which are read as big-endian.
  bool Read(MovieFile& file, const ChunkTable& table, std::string& reason) {
    const std::optional<std::uint32_t> number = table.First(Tag("KEY*"));
    if (!number) {
      reason = "no KEY* chunk (owner links)";
      return false;
    }
    const auto data = ReadChunk(file, table, *number, Tag("KEY*"), reason);
    if (!data) return false;
    const ByteSpan d(*data);
    const std::uint16_t headerSize = table.U16(d, 0);
    const std::uint16_t entrySize = table.U16(d, 2);
    const std::uint32_t used = table.U32(d, 8);
    // The sizes are tested before they are used to subtract and divide. With a 12-byte header and
    // 12-byte entries, a chunk of 132 bytes holds 10 links, so a claim of 11 is refused.
    if (headerSize < 12 || entrySize < 12 || headerSize > d.size() ||
        used > (d.size() - headerSize) / entrySize) {
      reason = "KEY* chunk claims " + std::to_string(used) + " links, more than its " +
               std::to_string(d.size()) + " bytes hold";
      return false;
    }
    for (std::uint32_t i = 0; i < used; ++i) {
      const std::size_t at = headerSize + std::size_t{i} * entrySize;
      // The first link of a parent and tag wins.
      children_.emplace(std::pair{table.U32(d, at + 4), table.U32(d, at + 8)}, table.U32(d, at));
    }
    return true;
  }

  // The first child of a parent with a tag.
  std::optional<std::uint32_t> Child(std::uint32_t parent, std::uint32_t tag) const {
    // The number is only what the KEY* states; the chunk table may lack that chunk, so callers
    // check it there or let ReadChunk fail.
    const auto it = children_.find({parent, tag});
    if (it == children_.end()) return std::nullopt;
    return it->second;
  }

  // Every child of a parent, by tag.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> Children(std::uint32_t parent) const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (auto it = children_.lower_bound({parent, 0});
         it != children_.end() && it->first.first == parent; ++it)
      out.emplace_back(it->first.second, it->second);
    return out;
  }

 private:
  // (parent, tag) -> child chunk.
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> children_;
};

// The version is the word at byte 36: the one at offset 2 reads 0x163C in
// movies bound into projectors and in protected files.
MovieConfig ReadConfig(MovieFile& file, const ChunkTable& table, const OwnerLinks& links) {
  MovieConfig config;
  // "VWCF" up to Director 5, "DRCF" from 6 on; the same layout.
  std::uint32_t tag = Tag("VWCF");
  std::optional<std::uint32_t> number = links.Child(kInternalCastId, tag);
  if (!number) number = table.First(tag);
  if (!number) {
    tag = Tag("DRCF");
    number = links.Child(kInternalCastId, tag);
    if (!number) number = table.First(tag);
  }
  std::string ignored;
  const auto data = number ? ReadChunk(file, table, *number, tag, ignored) : std::nullopt;
  if (!data) {
    config.directorVersion = table.mapVersion != 0 ? 0x4C1 : 0x45D;
    return config;
  }
  const ByteSpan d(*data);
  config.firstMember = ReadBE16(d, 12);
  config.directorVersion = ReadBE16(d, 36);
  const std::size_t paletteAt = config.isD5() ? 78 : 70;
  if (d.size() >= paletteAt + 2)
    config.moviePalette = static_cast<std::int16_t>(ReadBE16(d, paletteAt));
  if (d.size() >= 58) config.platform = static_cast<std::int16_t>(ReadBE16(d, 56));
  return config;
}

// The items of the MCsL library table: item i is bytes [offset i, offset
// i + 1) of the items area, the last running to the area's end.
std::optional<std::vector<ByteSpan>> LibraryItems(ByteSpan d, std::uint32_t& libraries,
                                                  std::uint16_t& perLibrary, std::string& reason) {
  libraries = ReadBE32(d, 4);
  perLibrary = ReadBE16(d, 8);
  const std::uint32_t count = ReadBE32(d, 10);
  if (d.size() < 14 || count > (d.size() - 14) / 4) {
    reason = "library table claims " + std::to_string(count) + " items, more than it holds";
    return std::nullopt;
  }
  // After the 14-byte head come the offsets, then a 4-byte length, then the items. With 9 items
  // the offsets fill bytes 14 to 49, the length stands at 50 and the items begin at 54.
  const std::size_t lengthAt = 14 + std::size_t{count} * 4;
  const std::uint32_t itemsLength = ReadBE32(d, lengthAt);
  const std::size_t itemsAt = lengthAt + 4;
  if (itemsAt > d.size() || itemsLength > d.size() - itemsAt) {
    reason = "library table items run past the end of the chunk";
    return std::nullopt;
  }
  const ByteSpan items = d.subspan(itemsAt, itemsLength);
  std::vector<ByteSpan> out;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t from = ReadBE32(d, 14 + std::size_t{i} * 4);
    const std::uint32_t to = i + 1 < count ? ReadBE32(d, 14 + std::size_t{i + 1} * 4) : itemsLength;
    // Offsets may repeat, which gives an empty item, but must not go down. Both ends are checked
    // here, so the subspan below stays inside the items.
    if (from > to || to > itemsLength) {
      reason = "library table item " + std::to_string(i) + " lies outside the table";
      return std::nullopt;
    }
    out.push_back(items.subspan(from, to - from));
  }
  return out;
}

// The libraries of a D5 movie's MCsL, or the one internal library.
bool ReadLibraries(MovieFile& file, const ChunkTable& table, const OwnerLinks& links,
                   RifxCast& cast, std::string& reason) {
  std::optional<std::uint32_t> number = links.Child(kInternalCastId, Tag("MCsL"));
  if (!number) number = table.First(Tag("MCsL"));
  if (!number) {
    CastLibrary internal;
    internal.name = "Internal";
    internal.firstMember = cast.config.firstMember;
    cast.libraries.push_back(std::move(internal));
    return true;
  }
  const auto data = ReadChunk(file, table, *number, Tag("MCsL"), reason);
  if (!data) return false;
  std::uint32_t count = 0;
  std::uint16_t perLibrary = 0;
  const auto items = LibraryItems(*data, count, perLibrary, reason);
  if (!items) return false;
  if (perLibrary < 4 || count > (items->size() - (items->empty() ? 0 : 1)) / perLibrary) {
    reason =
        "library table names " + std::to_string(count) + " libraries but holds items for fewer";
    return false;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t base = 1 + std::size_t{i} * perLibrary;
    CastLibrary lib;
    lib.name = PascalText((*items)[base]);
    lib.path = PascalText((*items)[base + 1]);
    const ByteSpan range = (*items)[base + 3];
    lib.firstMember = ReadBE16(range, 0);
    lib.lastMember = ReadBE16(range, 2);
    lib.resourceId = ReadBE32(range, 4);
    cast.libraries.push_back(std::move(lib));
  }
  if (cast.libraries.empty()) {
    reason = "library table lists no cast library";
    return false;
  }
  return true;
}

void ParseBitmapRecord(ByteSpan r, bool d5, bool d6, BitmapMember& m) {
  // The fields end at byte 28; anything after them is not kept.
  m.record.assign(r.begin(),
                  r.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(r.size(), 28)));
  if (r.size() < 22) {
    m.problem = "bitmap record of " + std::to_string(r.size()) + " bytes is too short";
    return;
  }
  const std::uint16_t word = ReadBE16(r, 0);
  // The top bit marks colour and the low 14 bits give the row length, so 0x8064 is a colour
  // picture with rows of 100 bytes.
  m.colour = (word & 0x8000) != 0;
  m.rowBytes = word & 0x3FFF;
  m.top = static_cast<std::int16_t>(ReadBE16(r, 2));
  m.left = static_cast<std::int16_t>(ReadBE16(r, 4));
  m.bottom = static_cast<std::int16_t>(ReadBE16(r, 6));
  m.right = static_cast<std::int16_t>(ReadBE16(r, 8));
  m.regY = static_cast<std::int16_t>(ReadBE16(r, 18));
  m.regX = static_cast<std::int16_t>(ReadBE16(r, 20));
  if (d6) {
    // The second rect of the older record became these fields.
    m.alphaThreshold = r[10];
    // A 1-bit record may end before its flags.
    m.updateFlags = r.size() > 22 ? r[22] : 0;
  }
  // A 1-bit record may stop at byte 22 and names no palette, so namesPalette is not set for it.
  if (!m.colour) {
    m.depth = 1;
    return;
  }
  // From Director 5 on, a palette library number stands at byte 24 and moves the palette to 26, so
  // the record ends at 28 and not 26. A record refused here still has its rectangle and
  // registration point filled in.
  const std::size_t need = d5 ? 28 : 26;
  if (r.size() < need) {
    m.problem = "colour bitmap record of " + std::to_string(r.size()) + " bytes is too short";
    return;
  }
  m.depth = r[23];
  if (d5) m.paletteLibrary = static_cast<std::int16_t>(ReadBE16(r, 24));
  m.palette = static_cast<std::int16_t>(ReadBE16(r, d5 ? 26 : 24));
  m.namesPalette = true;
}

// One CASt record: its type, its type-specific bytes and its info.
struct CastRecordParts {
  std::uint32_t type = 0;
  // Both spans point into the chunk's bytes and must not outlive them.
  ByteSpan specific;
  ByteSpan info;
};

// The two layouts differ in order as well as in size: the newer has a 12-byte head with the info
// before the data, the older a 6-byte head with the data before the info.
std::optional<CastRecordParts> SplitCastRecord(ByteSpan d, bool d5, std::string& reason) {
  CastRecordParts parts;
  if (d5) {
    parts.type = ReadBE32(d, 0);
    const std::uint32_t infoLength = ReadBE32(d, 4);
    const std::uint32_t dataLength = ReadBE32(d, 8);
    // Each test makes the next subtraction possible without wrapping. A chunk of 100 bytes leaves
    // 88 after the head; an info of 60 then leaves at most 28 for the data.
    if (d.size() < 12 || infoLength > d.size() - 12 || dataLength > d.size() - 12 - infoLength) {
      reason = "cast record lengths run past its chunk";
      return std::nullopt;
    }
    parts.info = d.subspan(12, infoLength);
    parts.specific = d.subspan(12 + infoLength, dataLength);
    return parts;
  }
  const std::uint16_t dataLength = ReadBE16(d, 0);
  const std::uint32_t infoLength = ReadBE32(d, 2);
  if (d.size() < 6 || dataLength > d.size() - 6 || infoLength > d.size() - 6 - dataLength) {
    reason = "cast record lengths run past its chunk";
    return std::nullopt;
  }
  const ByteSpan data = d.subspan(6, dataLength);
  // An empty record gets type 0, which ReadMembers passes over.
  parts.type = data.empty() ? 0 : data[0];
  // The type byte and a flags byte come before the type-specific bytes.
  parts.specific = data.size() > 2 ? data.subspan(2) : ByteSpan{};
  parts.info = d.subspan(6 + dataLength, infoLength);
  return parts;
}

// seen marks the CASt chunks of the library's file already read, so that a
// hostile member list naming one chunk many times costs one read of it.
// The size of a chunk a member owns, when the table holds it with that tag.
std::optional<std::uint32_t> OwnedSize(const ChunkTable& table, std::uint32_t chunk,
                                       std::uint32_t tag) {
  const ChunkEntry* e = table.Find(chunk);
  if (!e || e->tag != tag) return std::nullopt;
  return e->size;
}

// A member whose record cannot be read, listed with why.
OtherMember UnreadableMember(int library, std::uint16_t member,
                             std::vector<std::pair<std::uint32_t, std::uint32_t>> children,
                             std::string problem) {
  OtherMember o;
  o.library = library;
  o.member = member;
  o.children = std::move(children);
  o.problem = std::move(problem);
  return o;
}

void ReadMembers(MovieFile& file, const OwnerLinks& links, const MovieConfig& config,
                 int libraryIndex, CastLibrary& lib, std::vector<bool>& seen, RifxCast& cast) {
  const bool d5 = config.isD5();
  const ChunkTable& table = *lib.table;
  // Marked by where each chunk stands in the table: its numbers may be sparse.
  seen.resize(table.entries.size());
  const std::optional<std::uint32_t> list = links.Child(lib.resourceId, Tag("CAS*"));
  if (!list) {
    lib.problem = "no member list (CAS*) for this cast library";
    return;
  }
  // Each member list is read once, however many libraries name it.
  const std::optional<std::size_t> listAt = table.entries.IndexOf(*list);
  if (listAt && seen[*listAt]) {
    lib.problem = "its member list (CAS*) is another library's";
    return;
  }
  if (listAt) seen[*listAt] = true;
  std::string reason;
  const auto slots = ReadChunk(file, table, *list, Tag("CAS*"), reason);
  if (!slots) {
    lib.problem = reason;
    return;
  }
  for (std::size_t i = 0; i + 4 <= slots->size(); i += 4) {
    const std::uint32_t chunk = ReadBE32(*slots, i);
    const std::size_t member = lib.firstMember + i / 4;
    if (member > 0xFFFF) break;  // member numbers are 16-bit
    const std::optional<std::size_t> at = chunk == 0 ? std::nullopt : table.entries.IndexOf(chunk);
    if (!at || seen[*at]) continue;
    seen[*at] = true;
    std::string problem;
    const auto data = ReadChunk(file, table, chunk, Tag("CASt"), problem);
    std::optional<CastRecordParts> parts;
    if (data) parts = SplitCastRecord(*data, d5, problem);
    if (!parts) {
      // A record that cannot be read may still have been a bitmap or a
      // sound: its position is kept only when the KEY* says it owns picture
      // or sound data.
      const std::optional<std::uint32_t> picture = links.Child(chunk, Tag("BITD"));
      if (!picture) {
        ++cast.unreadableRecords;
        if (links.Child(chunk, Tag("snd ")) || links.Child(chunk, Tag("sndH")) ||
            links.Child(chunk, Tag("sndS")))
          cast.sounds.push_back(DamagedSoundMember(libraryIndex, static_cast<std::uint16_t>(member),
                                                   "its cast record: " + problem));
        else
          cast.others.push_back(UnreadableMember(libraryIndex, static_cast<std::uint16_t>(member),
                                                 links.Children(chunk), problem));
        continue;
      }
      BitmapMember m;
      m.library = libraryIndex;
      m.member = static_cast<std::uint16_t>(member);
      m.bitdChunk = picture;  // owned, so that the picture counts as listed
      m.problem = problem;
      cast.bitmaps.push_back(std::move(m));
      continue;
    }
    if (parts->type == kPaletteType) {
      lib.palettes[static_cast<std::uint16_t>(member)] = links.Child(chunk, Tag("CLUT"));
      lib.paletteNames[static_cast<std::uint16_t>(member)] = InfoString(parts->info, 1);
      continue;
    }
    if (parts->type == kSoundType) {
      cast.sounds.push_back(SoundMemberOf(
          libraryIndex, static_cast<std::uint16_t>(member), InfoString(parts->info, 1),
          JoinStoredPath(InfoString(parts->info, 2), InfoString(parts->info, 3)), parts->info,
          [&](std::uint32_t tag) { return links.Child(chunk, tag); }));
      continue;
    }
    if (parts->type != kBitmapType) {
      OtherMember& o = cast.others.emplace_back();
      o.library = libraryIndex;
      o.member = static_cast<std::uint16_t>(member);
      o.type = parts->type;
      o.specific.assign(parts->specific.begin(), parts->specific.end());
      o.info.assign(parts->info.begin(), parts->info.end());
      o.children = links.Children(chunk);
      continue;
    }
    BitmapMember m;
    m.library = libraryIndex;
    m.member = static_cast<std::uint16_t>(member);
    m.name = InfoString(parts->info, 1);
    ParseBitmapRecord(parts->specific, d5, config.isD6(), m);
    m.bitdChunk = links.Child(chunk, Tag("BITD"));
    // Publishing a compressed file drops chunks its KEY* still names: such
    // a chunk is absent, not damaged.
    if (m.bitdChunk && table.compressed && !table.Find(*m.bitdChunk)) m.bitdChunk.reset();
    // A published file may name owned chunks it no longer holds: they are
    // absent, not damage.
    if (const auto alfa = links.Child(chunk, Tag("ALFA"))) {
      if (const auto size = OwnedSize(table, *alfa, Tag("ALFA"))) {
        m.alfaChunk = alfa;
        m.alfaBytes = *size;
      }
    }
    if (const auto media = links.Child(chunk, Tag("ediM"))) {
      if (const auto size = OwnedSize(table, *media, Tag("ediM")); size && *size > 0) {
        m.mediaChunk = media;
        m.mediaBytes = *size;
      }
    }
    if (m.bitdChunk) {
      if (const ChunkEntry* e = table.Find(*m.bitdChunk); e && e->tag == Tag("BITD")) {
        m.storedBytes = e->size;
        m.storedOffset = e->DataOffset();
      } else if (m.problem.empty()) {
        m.problem = "chunk " + std::to_string(*m.bitdChunk) +
                    " (BITD) is not in the chunk table or lies outside the file";
      }
    }
    // A member without picture rows may still have its picture as a JPEG.
    if (m.storedBytes == 0 && m.problem.empty() && !m.mediaChunk) {
      const std::string path =
          JoinStoredPath(InfoString(parts->info, 2), InfoString(parts->info, 3));
      if (!path.empty()) m.linkedPath = path;
      m.empty = m.linkedPath.empty() && m.width() == 0 && m.height() == 0;
      if (!m.empty)
        m.problem = m.linkedPath.empty() ? "the member holds no picture data"
                                         : "linked to the external file " + m.linkedPath +
                                               "; the movie holds no picture data";
    }
    cast.bitmaps.push_back(std::move(m));
  }
}

// The cast file of an external library, found beside the movie; nothing,
// with the library's problem set, when there is none.
std::optional<std::string> FindExternal(CastFolder& folder, CastLibrary& lib) {
  if (!folder.Known()) {
    lib.problem = "external cast library " + lib.path +
                  " cannot be looked for: the movie is neither a plain file on disk nor inside "
                  "a container";
    return std::nullopt;
  }
  std::optional<std::string> found = folder.Find(lib.path);
  if (!found)
    lib.problem = "external cast library " + lib.path + " is not beside the movie (looked for " +
                  folder.LookedFor(lib.path) + ")";
  return found;
}

// Opens an external library's cast file and reads its chunk table and links.
bool OpenExternal(CastFolder& folder, const std::string& found, CastLibrary& lib, OwnerLinks& links,
                  std::optional<MovieFile>& file) {
  lib.source = folder.SourceOf(found);
  file.emplace(lib.source);
  if (!file->is_open()) {
    lib.problem = "external cast file " + std::string(StoredFileName(found)) + " cannot be opened";
    return false;
  }
  std::string reason;
  std::optional<ChunkTable> table = ReadChunkTable(*file, reason);
  if (!table || !links.Read(*file, *table, reason)) {
    lib.problem = "external cast file " + std::string(StoredFileName(found)) + ": " + reason;
    return false;
  }
  lib.table = std::make_shared<const ChunkTable>(std::move(*table));
  // Inside its own file the library is the internal cast.
  lib.resourceId = kInternalCastId;
  return true;
}

// Library `to` names the cast file library `from` has read: it is a library
// of its own with the same members, read once and numbered again. found
// names the file for people.
void NumberAgain(RifxCast& cast, std::size_t from, std::size_t to, std::string_view found) {
  const CastLibrary& source = cast.libraries[from];
  CastLibrary& lib = cast.libraries[to];
  lib.source = source.source;
  lib.table = source.table;
  lib.available = source.available;
  lib.problem = source.problem;
  lib.resourceId = source.resourceId;
  lib.palettes = source.palettes;
  lib.paletteNames = source.paletteNames;
  const int f = static_cast<int>(from), t = static_cast<int>(to);
  // Libraries naming one file many times would multiply its members: the
  // copies stop where the positions a movie can be stepped through end.
  const auto count = static_cast<std::size_t>(
      std::ranges::count_if(cast.bitmaps, [f](const BitmapMember& m) { return m.library == f; }));
  if (cast.bitmaps.size() + count > kMostPositions) {
    lib.available = false;
    lib.problem = "its cast file " + std::string(StoredFileName(found)) +
                  " is another library's, and its members again would make more than " +
                  std::to_string(kMostPositions) + " positions";
    return;
  }
  const std::size_t bitmaps = cast.bitmaps.size();
  for (std::size_t i = 0; i < bitmaps; ++i)
    if (cast.bitmaps[i].library == f) {
      BitmapMember copy = cast.bitmaps[i];
      copy.library = t;
      cast.bitmaps.push_back(std::move(copy));
    }
  const std::size_t sounds = cast.sounds.size();
  for (std::size_t i = 0; i < sounds; ++i)
    if (cast.sounds[i].library == f) {
      RifxSound copy = cast.sounds[i];
      copy.library = t;
      cast.sounds.push_back(std::move(copy));
    }
}

}  // namespace

std::string DirectorVersionName(std::uint16_t v) {
  if (v >= MovieConfig::kDirectorTwelve) return "Director 12 (read with the layout of 11.5)";
  if (v >= MovieConfig::kDirectorElevenFive) return "Director 11.5";
  if (v >= MovieConfig::kDirectorEleven) return "Director 11";
  if (v >= 1851) return "Director 10";
  if (v >= 1700) return "Director 8.5";
  if (v >= 1410) return "Director 8";
  if (v >= 1224) return "Director 7";
  if (v >= MovieConfig::kDirectorSix) return "Director 6";
  if (v >= 0x4B1) return "Director 5";
  return "Director 4";
}

std::optional<RifxCast> ReadCast(MovieFile& file, const MovieSource& source,
                                 const ChunkTable& table, std::string& reason) {
  OwnerLinks links;
  if (!links.Read(file, table, reason)) return std::nullopt;
  RifxCast cast;
  cast.config = ReadConfig(file, table, links);
  cast.compressed = table.compressed;
  if (!ReadLibraries(file, table, links, cast, reason)) return std::nullopt;
  const auto movieTable = std::make_shared<const ChunkTable>(table);
  std::vector<bool> seenInMovie;
  // Each cast file found -> the first library that read it.
  std::map<std::string, std::size_t> castFiles;
  CastFolder folder(source);
  for (std::size_t i = 0; i < cast.libraries.size(); ++i) {
    CastLibrary& lib = cast.libraries[i];
    if (lib.path.empty()) {
      lib.source = source;
      lib.table = movieTable;
      lib.available = true;
      ReadMembers(file, links, cast.config, static_cast<int>(i), lib, seenInMovie, cast);
    } else if (const auto found = FindExternal(folder, lib)) {
      if (const auto first = castFiles.find(*found); first != castFiles.end()) {
        NumberAgain(cast, first->second, i, first->first);
      } else {
        castFiles.emplace(*found, i);
        OwnerLinks externalLinks;
        std::optional<MovieFile> externalFile;
        if (OpenExternal(folder, *found, lib, externalLinks, externalFile)) {
          lib.available = true;
          std::vector<bool> seen;
          ReadMembers(*externalFile, externalLinks, cast.config, static_cast<int>(i), lib, seen,
                      cast);
        }
      }
    }
    if (!lib.problem.empty())
      cast.warnings.push_back("cast library " + std::to_string(i + 1) + " (" + lib.name +
                              "): " + lib.problem);
  }
  std::stable_sort(cast.bitmaps.begin(), cast.bitmaps.end(), [](const auto& a, const auto& b) {
    return a.library != b.library ? a.library < b.library : a.member < b.member;
  });
  std::stable_sort(cast.sounds.begin(), cast.sounds.end(), [](const auto& a, const auto& b) {
    return a.library != b.library ? a.library < b.library : a.member < b.member;
  });
  std::stable_sort(cast.others.begin(), cast.others.end(), [](const auto& a, const auto& b) {
    return a.library != b.library ? a.library < b.library : a.member < b.member;
  });
  RefuseSharedData(cast);
  return cast;
}

}  // namespace vexil::rifx
