/*
 * Reads the folder tree of an ISO 9660 image and lists its files as pieces (offset and length) of
 * that image, loading folder records but no file contents. ReadIsoVolume gathers the volume
 * descriptors, walks the primary tree, and walks the Joliet tree as well when the first walk met
 * no Rock Ridge name. One Walk serves one tree: Directory calls itself for each subfolder, and the
 * calls share the result, the set of folders already read and the count of folder bytes. Damage is
 * noted rather than thrown: the first reason is kept, and files listed before it stay.
 */
#include "container/iso9660_volume.h"

#include <array>
#include <cstring>
#include <new>
#include <set>

#include "container/archive_names.h"
#include "container/search_stop.h"
#include "document/byte_order.h"
#include "document/movie_file.h"
#include "document/utf8_writer.h"

namespace vexil {

namespace {

// The fixed part of a directory record; the name starts right after it, and the name's length is
// the last of these bytes, at 32.
constexpr std::size_t kRecordMin = 33;
// Deeper than any real disc (ISO 9660 allows 8 levels, Rock Ridge more),
// shallow enough that a crafted chain of folders ends soon.
constexpr int kMostDepth = 64;
// Descriptors are read up to the terminator, or this many.
constexpr std::uint64_t kMostDescriptors = 64;

constexpr std::uint8_t kFlagDirectory = 0x02;
constexpr std::uint8_t kFlagAssociated = 0x04;
constexpr std::uint8_t kFlagMoreExtents = 0x80;

struct Tree {
  std::uint32_t blockSize = 0;
  std::uint32_t rootExtent = 0;
  std::uint32_t rootLength = 0;
  bool joliet = false;
};

// The first usable tree of each kind. ReadIsoVolume reports the problem only when there is
// neither.
struct Descriptors {
  std::optional<Tree> primary;
  std::optional<Tree> joliet;
  std::string problem;
};

bool IsJolietEscape(std::span<const std::uint8_t> d) {
  // "%/@", "%/C" or "%/E": UCS-2 levels 1 to 3.
  return d[88] == '%' && d[89] == '/' && (d[90] == '@' || d[90] == 'C' || d[90] == 'E');
}

// Ends at a sector that cannot be read in full or lacks the identifier, keeping the trees found by
// then; descriptors of other types are passed over.
Descriptors ReadDescriptors(MovieFile& file) {
  Descriptors out;
  std::array<std::uint8_t, kIsoSectorSize> d{};
  for (std::uint64_t n = 0; n < kMostDescriptors; ++n) {
    if (!file.Seek((kIsoFirstDescriptor + n) * kIsoSectorSize) || file.Read(d) != d.size()) break;
    if (std::memcmp(d.data() + 1, "CD001", 5) != 0) break;
    const std::uint8_t type = d[0];
    if (type == 255) break;
    if (type != 1 && type != 2) continue;
    Tree tree;
    // Descriptors and directory records store these numbers in both byte orders, little-endian
    // first, so a little-endian read at the field's start is enough.
    tree.blockSize = ReadLE16(d, 128);
    // The root's own record sits at 156 inside the descriptor.
    tree.rootExtent = ReadLE32(d, 156 + 2);
    tree.rootLength = ReadLE32(d, 156 + 10);
    tree.joliet = type == 2;
    // This also keeps zero out of the divisions by blockSize in Directory.
    if (tree.blockSize != 512 && tree.blockSize != 1024 && tree.blockSize != 2048) {
      out.problem = "a volume descriptor gives a block size of " + std::to_string(tree.blockSize) +
                    " bytes, which no disc has";
      continue;
    }
    if (type == 1 && !out.primary) out.primary = tree;
    if (type == 2 && !out.joliet && IsJolietEscape(d)) out.joliet = tree;
  }
  return out;
}

// Joliet names are UCS-2 (UTF-16 on later writers), big-endian.
std::string FromUcs2(std::span<const std::uint8_t> name) {
  std::string out;
  for (std::size_t i = 0; i + 1 < name.size(); i += 2) {
    std::uint32_t c = ReadBE16(name, i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < name.size()) {
      const std::uint32_t low = ReadBE16(name, i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    // A surrogate still here had no partner; UTF-8 cannot carry it, so it becomes the replacement
    // character.
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
    AppendUtf8(out, c);
  }
  return out;
}

// The Rock Ridge name in a record's system use area ("NM" entries, joined),
// or nothing.
std::optional<std::string> RockRidgeName(std::span<const std::uint8_t> record,
                                         std::size_t nameLength) {
  // A name of even length is followed by a padding byte, so the system use area starts at an even
  // offset: 33 + 12 + 1 = 46 for 12 bytes, 33 + 11 = 44 for 11.
  std::size_t at = kRecordMin + nameLength + (nameLength % 2 == 0 ? 1 : 0);
  std::optional<std::string> name;
  while (at + 4 <= record.size()) {
    const std::uint8_t length = record[at + 2];
    // An entry's length counts its own 4-byte header. A length of 0 would keep the loop at the
    // same entry forever.
    if (length < 4 || at + length > record.size()) break;
    if (record[at] == 'S' && record[at + 1] == 'T') break;
    if (record[at] == 'N' && record[at + 1] == 'M' && length >= 5) {
      const std::uint8_t flags = record[at + 4];
      // The "." and ".." flags name no file of their own.
      if ((flags & 0x06) == 0) {
        if (!name) name.emplace();
        name->append(reinterpret_cast<const char*>(record.data() + at + 5), length - 5u);
      }
    }
    at += length;
  }
  return name;
}

// The state of one walk over one tree. WalkTree fills it by position, so the order of the members
// matters there.
struct Walk {
  MovieFile& file;
  std::uint64_t imageSize;
  Tree tree;
  IsoVolume out;
  bool rockRidge = false;
  std::set<std::uint64_t> visited;
  std::uint64_t directoryBytes = 0;

  void Note(const std::string& text) {
    if (out.problem.empty()) out.problem = text;
  }

  static std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

  // The bytes a record's extent names, when they lie inside the image and
  // after its system area.
  std::optional<ByteExtent> Place(std::uint32_t extent, std::uint8_t attributes,
                                  std::uint32_t length, const std::string& path) {
    // The data starts after the extended attribute blocks: extent 100 with 2 of them starts at
    // block 102. The sum is 64-bit, so it cannot wrap.
    const std::uint64_t first = std::uint64_t{extent} + attributes;
    const std::uint64_t offset = first * tree.blockSize;
    // An empty extent passes before the range checks, since no byte of it will be read.
    if (length == 0) return ByteExtent{offset, 0};
    if (offset < kIsoFirstDescriptor * kIsoSectorSize) {
      Note(Quoted(path) + " points at block " + std::to_string(first) +
           ", inside the image's system area, where no file can be");
      return std::nullopt;
    }
    // The first test keeps the subtraction in the second from wrapping below zero.
    if (offset > imageSize || length > imageSize - offset) {
      Note(Quoted(path) + " runs past the end of the image");
      return std::nullopt;
    }
    return ByteExtent{offset, length};
  }

  void Directory(std::uint32_t extent, std::uint32_t length, const std::string& path, int depth) {
    if (SearchStopped()) {
      Note("the search was stopped");
      return;
    }
    const std::string shown = path.empty() ? "the root folder" : Quoted(path);
    if (depth > kMostDepth) {
      Note(shown + " lies more than " + std::to_string(kMostDepth) + " folders deep");
      return;
    }
    const std::optional<ByteExtent> place = Place(extent, 0, length, path.empty() ? "/" : path);
    if (!place) return;
    if (!visited.insert(place->offset).second) {
      Note(shown + " is a folder already read: the image's folders form a loop");
      return;
    }
    // Each folder is read once, so this never passes the image's own size
    // unless folders overlap, which no writer does.
    directoryBytes += length;
    // Checked before the buffer is made, so a folder that breaks the sum costs no memory.
    if (directoryBytes > imageSize) {
      Note("the image's folders overlap: more folder bytes than the image holds");
      return;
    }
    std::vector<std::uint8_t> bytes(length);
    if (!file.Seek(place->offset) || file.Read(bytes) != bytes.size()) {
      Note(shown + " cannot be read");
      return;
    }
    std::vector<ByteExtent> pending;  // the pieces of a file of several extents
    std::size_t at = 0;
    while (at < bytes.size()) {
      const std::size_t recordLength = bytes[at];
      // With 2048-byte blocks, a zero at 2000 moves on to 2048 and one at 2048 to 4096, so the
      // loop always advances.
      if (recordLength == 0) {
        // Records never cross a block: the rest of this one is padding.
        at = (at / tree.blockSize + 1) * tree.blockSize;
        continue;
      }
      // The minimum length makes the fixed fields readable below. Returning gives up only the rest
      // of this folder; the folder above goes on with its next record.
      if (recordLength < kRecordMin || at + recordLength > bytes.size() ||
          at % tree.blockSize + recordLength > tree.blockSize) {
        Note("a record in " + shown + " runs past its block");
        return;
      }
      const std::span<const std::uint8_t> record(bytes.data() + at, recordLength);
      at += recordLength;
      const std::size_t nameLength = record[32];
      if (kRecordMin + nameLength > record.size()) {
        Note("a record in " + shown + " has a name longer than itself");
        return;
      }
      const std::span<const std::uint8_t> id = record.subspan(kRecordMin, nameLength);
      // Following these would lead back to this folder or its parent, which the visited set would
      // report as a loop.
      if (nameLength == 1 && (id[0] == 0 || id[0] == 1)) continue;  // "." and ".."
      std::string name;
      // One Rock Ridge name anywhere in the primary tree is enough for ReadIsoVolume to leave
      // Joliet alone.
      if (const auto rr = tree.joliet ? std::nullopt : RockRidgeName(record, nameLength)) {
        rockRidge = true;
        name = NameAsUtf8(*rr, ArchiveKind::Iso9660);
      } else if (tree.joliet) {
        name = FromUcs2(id);
      } else {
        name = NameAsUtf8(std::string_view(reinterpret_cast<const char*>(id.data()), id.size()),
                          ArchiveKind::Iso9660);
      }
      const std::string full = path.empty() ? name : path + "/" + name;
      const std::uint8_t flags = record[25];
      const std::uint32_t start = ReadLE32(record, 2);
      const std::uint32_t size = ReadLE32(record, 10);
      if (flags & kFlagDirectory) {
        Directory(start, size, full, depth + 1);
        if (SearchStopped()) return;
        continue;
      }
      const std::optional<ByteExtent> piece = Place(start, record[1], size, full);
      if (!piece) {
        pending.clear();
        continue;
      }
      if (piece->length > 0) pending.push_back(*piece);
      // A file of several extents has one record for each, all but the last with this flag: flags
      // 0x80, 0x80, 0x00 make one file of three pieces.
      if (flags & kFlagMoreExtents) continue;
      IsoFile found{full, std::move(pending), (flags & kFlagAssociated) != 0};
      pending.clear();
      // An empty file still gets one piece, of length 0, so the list of pieces is never empty.
      if (found.pieces.empty()) found.pieces.push_back({piece->offset, 0});
      // Files must stay in record order: UnwrapIso9660 pairs an associated file with the one right
      // after it.
      out.files.push_back(std::move(found));
    }
  }
};

IsoVolume WalkTree(MovieFile& file, std::uint64_t imageSize, const Tree& tree, bool& rockRidge) {
  Walk walk{file, imageSize, tree, {}, false, {}, 0};
  walk.Directory(tree.rootExtent, tree.rootLength, "", 0);
  rockRidge = walk.rockRidge;
  return std::move(walk.out);
}

}  // namespace

IsoVolume ReadIsoVolume(const MovieSource& image) {
  IsoVolume out;
  try {
    MovieFile file(image);
    if (!file.is_open()) {
      out.problem = "the image cannot be read";
      return out;
    }
    const std::uint64_t size = file.Size();
    const Descriptors found = ReadDescriptors(file);
    if (!found.primary && !found.joliet) {
      out.problem =
          found.problem.empty() ? "the image has no readable volume descriptor" : found.problem;
      return out;
    }
    bool rockRidge = false;
    if (found.primary) out = WalkTree(file, size, *found.primary, rockRidge);
    // Joliet's long names serve where the primary tree has only its short
    // ones.
    if (found.joliet && !rockRidge) {
      bool unused = false;
      IsoVolume joliet = WalkTree(file, size, *found.joliet, unused);
      // An empty Joliet tree does not displace files already found. When Joliet does win, the
      // primary walk's problem goes with its files.
      if (!joliet.files.empty() || out.files.empty()) out = std::move(joliet);
    }
  } catch (const std::bad_alloc&) {
    // This drops the primary tree's files too, even when memory ran out during the Joliet walk.
    out.files.clear();
    out.problem = "not enough memory to read the image's folders";
  }
  return out;
}

}  // namespace vexil
