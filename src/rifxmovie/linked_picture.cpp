#include "rifxmovie/linked_picture.h"

#include <algorithm>
#include <array>
#include <limits>

#include "bmp/read_bmp_file.h"
#include "document/ascii_case.h"
#include "document/byte_order.h"
#include "document/movie_file.h"
#include "document/reason.h"
#include "rifxmovie/cast_file_finder.h"

namespace vexil::rifx {

namespace {

// The start of a BMP file: "BM", then the size and depth of a Windows 3 or
// later header. False for anything else.
bool ReadBmpStart(const MovieSource& file, LinkedLookup& lookup) {
  std::array<std::uint8_t, 30> bytes{};
  MovieFile in(file);
  if (!in.is_open() || in.Read(bytes) != bytes.size() || bytes[0] != 'B' || bytes[1] != 'M')
    return false;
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

std::optional<NeighbourFile> LinkedFiles::Find(std::string_view storedPath) {
  const std::string_view name = StoredFileName(storedPath);
  if (name.empty()) return std::nullopt;
  if (!listed_) {
    listed_ = true;
    files_ = ListNeighbours(movie_, true).value_or(std::vector<NeighbourFile>{});
  }
  for (const NeighbourFile& file : files_)
    if (SameIgnoringAsciiCase(file.name, name)) return file;
  return std::nullopt;
}

std::string LinkedFiles::Searched(std::string_view storedPath) const {
  return std::string(StoredFileName(storedPath)) + " in " + NeighbourFolder(movie_) +
         " and its subfolders";
}

bool IsLinkedWithoutData(const BitmapMember& m) {
  return !m.linkedPath.empty() && m.storedBytes == 0;
}

LinkedLookup LookUpLinked(const BitmapMember& m, LinkedFiles& files) {
  LinkedLookup lookup;
  const std::optional<NeighbourFile> found = files.Find(m.linkedPath);
  if (!found) {
    lookup.problem = Linked(m) + "; no file of that name is beside the movie (looked for " +
                     files.Searched(m.linkedPath) + ")";
  } else if (!ReadBmpStart(found->source, lookup)) {
    lookup.problem = Linked(m) + "; the file found, " + found->shown +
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
  std::optional<BmpPicture> picture = ReadBmpFile(lookup.file->source, reason);
  if (!picture)
    return Fail(doc, Outcome::Damaged, Linked(m) + "; " + lookup.file->shown + ": " + reason);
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
