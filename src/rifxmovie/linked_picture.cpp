#include "rifxmovie/linked_picture.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <limits>

#include "bmp/read_bmp_file.h"
#include "document/ascii_case.h"
#include "document/byte_order.h"
#include "document/reason.h"
#include "rifxmovie/cast_file_finder.h"

namespace vexil::rifx {

namespace {

namespace fs = std::filesystem;

fs::path FolderOf(const std::string& moviePath) {
  fs::path folder = fs::path(moviePath).parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// Plain files and folders of one folder, each list in name order so that
// the file found never depends on the order the system lists them.
void ListFolder(const fs::path& folder, std::vector<std::string>& files,
                std::vector<fs::path>* folders) {
  std::vector<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError))
      found.push_back(it->path().string());
    else if (folders && it->is_directory(typeError))
      folders->push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
}

// The start of a BMP file: "BM", then the size and depth of a Windows 3 or
// later header. False for anything else.
bool ReadBmpStart(const std::string& path, LinkedLookup& lookup) {
  std::array<char, 30> head{};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(head.data(), head.size()) || head[0] != 'B' || head[1] != 'M') return false;
  std::array<std::uint8_t, 30> bytes{};
  std::copy(head.begin(), head.end(), bytes.begin());
  lookup.width = static_cast<std::int32_t>(ReadLE32(bytes, 18));
  // Negative heights are rows stored top-down; the magnitude is taken in 64
  // bits, as the most negative one has none in 32, and held to what fits.
  const std::int64_t height = static_cast<std::int32_t>(ReadLE32(bytes, 22));
  lookup.height = static_cast<std::int32_t>(std::min<std::int64_t>(
      height < 0 ? -height : height, std::numeric_limits<std::int32_t>::max()));
  lookup.bitCount = ReadLE16(bytes, 28);
  return true;
}

std::string Linked(const BitmapMember& m) {
  return "linked to the external file " + m.linkedPath;
}

}  // namespace

void LinkedFiles::List() {
  listed_ = true;
  std::vector<fs::path> folders;
  ListFolder(FolderOf(moviePath_), files_, &folders);
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) ListFolder(folder, files_, nullptr);
}

std::optional<std::string> LinkedFiles::Find(std::string_view storedPath) {
  const std::string_view name = StoredFileName(storedPath);
  if (name.empty()) return std::nullopt;
  if (!listed_) List();
  for (const std::string& file : files_)
    if (SameIgnoringAsciiCase(fs::path(file).filename().string(), name)) return file;
  return std::nullopt;
}

std::string LinkedFiles::Searched(std::string_view storedPath) const {
  return std::string(StoredFileName(storedPath)) + " in " + FolderOf(moviePath_).string() +
         " and its subfolders";
}

bool IsLinkedWithoutData(const BitmapMember& m) {
  return !m.linkedPath.empty() && m.storedBytes == 0;
}

LinkedLookup LookUpLinked(const BitmapMember& m, LinkedFiles& files) {
  LinkedLookup lookup;
  const std::optional<std::string> found = files.Find(m.linkedPath);
  if (!found) {
    lookup.problem = Linked(m) + "; no file of that name is beside the movie (looked for " +
                     files.Searched(m.linkedPath) + ")";
  } else if (!ReadBmpStart(*found, lookup)) {
    lookup.problem = Linked(m) + "; the file found, " + *found +
                     ", is not a BMP file, the only kind of linked picture shown";
  } else {
    lookup.file = found;
  }
  return lookup;
}

std::int16_t MakeLinkedPicture(ViewerDocument& doc, const BitmapMember& m, LinkedFiles& files) {
  // A picture that cannot be made leaves the one before it, as a member
  // whose record is refused does.
  const LinkedLookup lookup = LookUpLinked(m, files);
  if (!lookup.file) return Fail(doc, Outcome::Damaged, lookup.problem);
  std::string reason;
  std::optional<BmpPicture> picture = ReadBmpFile(*lookup.file, reason);
  if (!picture) return Fail(doc, Outcome::Damaged, Linked(m) + "; " + *lookup.file + ": " + reason);
  doc.hDibHeader = std::move(picture->header);
  doc.hDibBits = std::move(picture->bits);
  doc.PicWidth = static_cast<std::int16_t>(picture->width);
  doc.PicHeight = static_cast<std::int16_t>(picture->height);
  doc.PicDepth = static_cast<std::int16_t>(picture->bitCount);
  doc.RowBytes = static_cast<std::int16_t>(std::min<std::uint32_t>(picture->stride, 0x7FFF));
  doc.ClutId = 0;
  return 1;
}

}  // namespace vexil::rifx
