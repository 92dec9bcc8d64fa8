/*
 * Builds a flat list of a volume's files with their full paths from the records of its catalog.
 * Records are first collected as they come, files with only their parent's id and folders in
 * tables by id; paths are put together once the walk is over, when every folder that can be known
 * is known. Damage does not stop the work: a bad record or an unreachable file is dropped, and the
 * first problem met is kept for the caller.
 */
#include "container/hfs_catalog.h"

#include <algorithm>
#include <unordered_map>

#include "container/hfs_btree.h"
#include "container/mac_roman_text.h"
#include "document/byte_order.h"

namespace vexil {

namespace {

// Path building stops at this id, so the root's own name, the volume's, never becomes part of a
// path.
constexpr std::uint32_t kRootFolderId = 2;
constexpr std::size_t kMaxNameLength = 31;

enum RecordType : std::uint8_t { kFolder = 1, kFile = 2, kFolderThread = 3, kFileThread = 4 };

// Lengths of the record data this reader looks at.
constexpr std::size_t kFolderRecordLength = 10;
// The second extent record starts at 86 and takes 12 bytes, which ends at 98.
constexpr std::size_t kFileRecordLength = 98;
// Reaches through the name-length byte at 14; the name itself is checked separately.
constexpr std::size_t kThreadRecordLength = 15;

// One step upwards: the id of the enclosing folder and the name this folder has in it.
struct Parent {
  std::uint32_t parent = 0;
  std::string name;
};

class CatalogReader {
 public:
  void Record(std::span<const std::uint8_t> bytes) {
    const auto record = SplitHfsRecord(bytes);
    // A key of length 0 marks a deleted record.
    if (!record || record->key.empty()) return;
    // Six key bytes are one skipped byte, the parent's id in four and the name's length. The data
    // must hold at least its type byte.
    if (record->key.size() < 6 || record->data.size() < 2) return Problem("a record is cut short");
    const std::uint32_t parent = ReadBE32(record->key, 1);
    const std::size_t nameLength = record->key[5];
    if (nameLength > kMaxNameLength)
      return Problem("a name is longer than " + std::to_string(kMaxNameLength) + " characters");
    if (6 + nameLength > record->key.size()) return Problem("a name runs past its record");
    const std::string name = HfsNameToUtf8(record->key.subspan(6, nameLength));
    const auto data = record->data;
    switch (data[0]) {
      case kFolder:
        if (data.size() < kFolderRecordLength) return Problem("a folder record is cut short");
        // Keyed by the folder's own id, while the record's key names its parent.
        folders_[ReadBE32(data, 6)] = {parent, name};
        break;
      case kFolderThread: {
        if (data.size() < kThreadRecordLength) return Problem("a thread record is cut short");
        const std::size_t length = data[14];
        if (length > kMaxNameLength || 15 + length > data.size())
          return Problem("a thread record's name does not fit");
        // The key's parent is the folder the thread speaks for.
        threads_[parent] = {ReadBE32(data, 10), HfsNameToUtf8(data.subspan(15, length))};
        break;
      }
      case kFile: {
        if (data.size() < kFileRecordLength) return Problem("a file record is cut short");
        HfsCatalogFile file;
        file.id = ReadBE32(data, 20);
        std::copy_n(data.begin() + 4, 4, file.type.begin());
        std::copy_n(data.begin() + 8, 4, file.creator.begin());
        file.dataLength = ReadBE32(data, 26);
        file.resourceLength = ReadBE32(data, 36);
        file.dataExtents = ReadHfsExtentRecord(data, 74);
        file.resourceExtents = ReadHfsExtentRecord(data, 86);
        // Just the name for now; Finish puts the folder in front.
        file.path = name;
        files_.push_back({std::move(file), parent});
        break;
      }
      case kFileThread:
        break;
      default:
        return Problem("a record is of an unknown kind");
    }
  }

  HfsCatalog Finish(std::string walkProblem) {
    // Reported after all records, so a problem found in a record takes precedence over the reason
    // the walk stopped.
    if (!walkProblem.empty()) Problem(walkProblem);
    HfsCatalog catalog;
    catalog.files.reserve(files_.size());
    for (auto& [file, parent] : files_) {
      const std::string* folder = FolderPath(parent);
      // FolderPath has already noted why, so the file is dropped without a further message.
      if (!folder) continue;
      if (!folder->empty()) file.path = *folder + "/" + file.path;
      // Counted in UTF-8 bytes, where a Mac Roman character can take up to three.
      if (file.path.size() > kMaxHfsPathBytes) {
        Problem("a path is longer than " + std::to_string(kMaxHfsPathBytes) + " bytes");
        continue;
      }
      catalog.files.push_back(std::move(file));
    }
    catalog.problem = std::move(problem_);
    return catalog;
  }

 private:
  void Problem(const std::string& text) {
    if (problem_.empty()) problem_ = text;
  }

  // The path of a folder below the root ("" for the root itself), or
  // nothing when a folder on the way is missing, or the chain of parents is
  // too long or loops.
  const std::string* FolderPath(std::uint32_t id) {
    // Only the folder asked for is stored, not those passed on the way, so files sharing a folder
    // climb the chain once.
    if (const auto known = paths_.find(id); known != paths_.end()) return &known->second;
    std::vector<const Parent*> chain;
    std::uint32_t at = id;
    while (at != kRootFolderId) {
      if (const auto known = paths_.find(at); known != paths_.end()) break;
      // This bound also ends a loop of parents, which would otherwise never reach the root.
      if (chain.size() >= static_cast<std::size_t>(kMaxHfsFolderDepth)) {
        Problem("folders nest more than " + std::to_string(kMaxHfsFolderDepth) +
                " deep, or in a loop");
        return nullptr;
      }
      const Parent* up = Lookup(at);
      if (!up) {
        Problem("a folder named by the catalog is missing from it");
        return nullptr;
      }
      chain.push_back(up);
      at = up->parent;
    }
    // The climb ended either at the root or at a folder whose path is already stored.
    std::string path = at == kRootFolderId ? std::string{} : paths_.at(at);
    // The chain was gathered innermost first, so it is read backwards: C then B, with B in the
    // root, gives "B/C".
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      // The cut path is already over the limit, so Finish turns away every file below it, and a
      // looping or deep chain cannot build up a huge string.
      if (path.size() > kMaxHfsPathBytes) break;  // reported with the file
      path = path.empty() ? (*it)->name : path + "/" + (*it)->name;
    }
    // The pointer stays valid as more paths are added, since an unordered_map does not move its
    // elements when it rehashes.
    return &paths_.emplace(id, std::move(path)).first->second;
  }

  // The folder's own record comes first; its thread, which repeats parent and name, serves when
  // that record was lost or unreadable.
  const Parent* Lookup(std::uint32_t id) const {
    if (const auto it = folders_.find(id); it != folders_.end()) return &it->second;
    if (const auto it = threads_.find(id); it != threads_.end()) return &it->second;
    return nullptr;
  }

  std::unordered_map<std::uint32_t, Parent> folders_;
  std::unordered_map<std::uint32_t, Parent> threads_;
  std::unordered_map<std::uint32_t, std::string> paths_;
  std::vector<std::pair<HfsCatalogFile, std::uint32_t>> files_;
  std::string problem_;
};

}  // namespace

std::string HfsNameToUtf8(std::span<const std::uint8_t> name) {
  std::string text;
  for (const std::uint8_t c : name) {
    if (c == '/') {
      // '/' is legal in an HFS name but separates folders in the paths built here; ':' is free to
      // stand for it, as HFS itself uses that as its separator.
      text.push_back(':');
    } else if (c < 0x20) {
      // Control pictures: U+2400 + c, three bytes in UTF-8.
      text += "\xE2\x90";
      // A carriage return, 0x0D, ends in byte 0x8D and so becomes U+240D.
      text.push_back(static_cast<char>(0x80 + c));
    } else {
      text += Utf8FromMacRoman(std::span(&c, 1));
    }
  }
  return text;
}

HfsCatalog ReadHfsCatalog(const MovieSource& catalogFile) {
  CatalogReader reader;
  std::string walk = VisitHfsLeaves(catalogFile, "catalog",
                                    [&](std::span<const std::uint8_t> r) { reader.Record(r); });
  // Finish moves the results out of the reader, so it can be called only once, after the walk.
  return reader.Finish(std::move(walk));
}

}  // namespace vexil
