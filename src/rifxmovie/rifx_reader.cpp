#include "rifxmovie/rifx_reader.h"

#include <algorithm>
#include <limits>
#include <set>

#include "document/index_entry.h"
#include "document/reason.h"
#include "rifxmovie/rifx_alpha.h"
#include "rifxmovie/rifx_media_picture.h"
#include "rifxmovie/rifx_palette.h"
#include "rifxmovie/rifx_picture.h"
#include "rifxmovie/rifx_state.h"

namespace vexil {

namespace {

// The document's index blocks for positions: hBitmapIndex holds (member
// number, offset of the stored picture) per position, hCastData the bitmap
// records as stored, one after another.
bool FillIndexBlocks(ViewerDocument& doc, const rifx::RifxCast& cast) {
  std::size_t recordBytes = 0;
  for (const auto& m : cast.bitmaps) recordBytes += m.record.size();
  Block index = Block::Obtain(kIndexEntrySize * cast.bitmaps.size());
  Block records = Block::Obtain(recordBytes, Fill::Uninitialised);
  if (!index || !records) return false;
  std::size_t at = 0;
  for (std::size_t i = 0; i < cast.bitmaps.size(); ++i) {
    const auto& m = cast.bitmaps[i];
    PutIndexEntry(index, i, IndexEntry::Make(m.member, static_cast<std::uint32_t>(m.storedOffset)));
    std::copy(m.record.begin(), m.record.end(), records.data() + at);
    at += m.record.size();
  }
  doc.hBitmapIndex = std::move(index);
  doc.hCastData = std::move(records);
  doc.CastDataSize = static_cast<std::uint32_t>(recordBytes);
  doc.CastRecords = {};  // these records are not laid out as a table
  return true;
}

// hClutIndex holds one entry per palette member number, in number order, so
// that a person can choose one of the movie's palettes as for the older
// movies; ClutCount is their number.
bool FillPaletteIndex(ViewerDocument& doc, const rifx::RifxCast& cast) {
  std::set<std::uint16_t> members;
  for (const auto& lib : cast.libraries)
    for (const auto& [member, chunk] : lib.palettes) members.insert(member);
  const std::size_t count = std::min<std::size_t>(members.size(), 0x7FFF);
  Block index = Block::Obtain(kIndexEntrySize * count);
  if (!index && count > 0) return false;
  std::size_t n = 0;
  for (const std::uint16_t member : members) {
    if (n == count) break;
    PutIndexEntry(index, n++, IndexEntry::Make(member, 0));
  }
  doc.hClutIndex = std::move(index);
  doc.ClutCount = static_cast<std::int16_t>(count);
  return true;
}

struct Unclaimed {
  std::size_t pictures = 0;  // BITD chunks no member owns
  std::size_t outside = 0;   // of them, past the end of a cut file
};

// The BITD chunks of the movie's own chunk table that no bitmap member of
// its libraries owns, those past the end of the file included. A cast table
// cut short or pointing elsewhere leaves them unclaimed while the chunk
// table still lists them.
Unclaimed UnclaimedPictures(const rifx::ChunkTable& table, const rifx::RifxCast& cast) {
  // Marked by where each chunk stands in the table.
  std::vector<bool> claimed(table.entries.size());
  for (const auto& m : cast.bitmaps)
    if (m.bitdChunk && cast.libraries[static_cast<std::size_t>(m.library)].path.empty())
      if (const auto i = table.entries.IndexOf(*m.bitdChunk)) claimed[*i] = true;
  Unclaimed unclaimed;
  for (std::size_t i = 0; i < table.entries.size(); ++i)
    if (!claimed[i] && table.entries[i].entry.tag == rifx::Tag("BITD")) ++unclaimed.pictures;
  // A cut file's own pictures lie past its end, but its chunk table still
  // lists them.
  for (const std::uint32_t n : table.picturesOutside)
    if (const auto i = table.entries.IndexOf(n); i && !claimed[*i])
      ++unclaimed.pictures, ++unclaimed.outside;
  return unclaimed;
}

// Why the members of libraries that could not be read are lost, one clause
// a library; empty when none is. A library whose range holds no member
// loses nothing and is left to its warning.
std::string LostLibraries(const rifx::RifxCast& cast) {
  std::string lost;
  for (std::size_t i = 0; i < cast.libraries.size(); ++i) {
    const rifx::CastLibrary& lib = cast.libraries[i];
    if (!lib.membersLost()) continue;
    lost += (lost.empty() ? "the members of cast library " : "; the members of cast library ") +
            std::to_string(i + 1) + " (" + lib.name + ") are not read: " + lib.problem;
  }
  return lost;
}

}  // namespace

std::int16_t LoadRifxMovie(ViewerDocument& doc, const MovieSource& source, MessageSink& sink) {
  doc.hBitmapIndex.Release();
  doc.hClutIndex.Release();
  doc.hCastData.Release();
  doc.Reader.reset();
  doc.BitmapCount = 0;
  doc.ClutCount = 0;
  doc.CastBitmapCount = 0;
  doc.CastDataSize = 0;
  ClearReason(doc);

  MovieFile file(source);
  if (!file.is_open()) return Fail(doc, Outcome::CannotRead, "the movie cannot be opened");
  std::string reason;
  const std::optional<rifx::ChunkTable> table = rifx::ReadChunkTable(file, reason);
  if (!table) return Fail(doc, Outcome::Damaged, reason);
  if (!rifx::IsDirectorCodec(table->codec))
    return Fail(doc, Outcome::NotThisKind,
                "codec " + rifx::TagText(table->codec) + " is not a Director movie or cast");
  std::optional<rifx::RifxCast> cast = rifx::ReadCast(file, source, *table, reason);
  if (!cast) return Fail(doc, Outcome::Damaged, reason);
  if (cast->bitmaps.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
    return Fail(doc, Outcome::Refused,
                "the movie has " + std::to_string(cast->bitmaps.size()) +
                    " bitmaps, more than can be stepped through");
  if (!FillIndexBlocks(doc, *cast))
    return Fail(doc, Outcome::NoMemory, "not enough memory for the member table");

  if (!FillPaletteIndex(doc, *cast))
    return Fail(doc, Outcome::NoMemory, "not enough memory for the palette table");
  doc.BitmapCount = static_cast<std::int16_t>(cast->bitmaps.size());
  doc.CastBitmapCount = doc.BitmapCount;
  doc.CurIndex = 0;
  const Unclaimed unclaimed = UnclaimedPictures(*table, *cast);
  const std::string unowned = "the chunk table lists " + CountOf(unclaimed.pictures, "BITD chunk") +
                              " that no bitmap member of the cast owns";
  // Beside a whole cast a picture chunk nobody owns is left over from
  // editing and loses nothing; beside a damaged or cut one it is a picture
  // the cast lost.
  if (unclaimed.pictures > 0 && cast->warnings.empty() && cast->unreadableRecords == 0 &&
      unclaimed.outside == 0) {
    cast->notices.push_back(unowned);
  } else if (unclaimed.pictures > 0) {
    doc.Result = Outcome::Partial;
    doc.Reason = unowned;
    if (cast->warnings.empty())
      sink.Show("Some pictures of " + doc.FileTitle + " are missing: " + doc.Reason,
                kLoadRifxCaption, MessageStyle::IconHand);
    else
      doc.Reason += " (" + cast->warnings.front() + ")";
  }
  // A library that could not be read loses its members: the movie is not
  // whole, however whole its own chunk table is.
  if (const std::string lost = LostLibraries(*cast);
      !lost.empty() && doc.Result != Outcome::Partial) {
    doc.Result = Outcome::Partial;
    doc.Reason = lost;
  }
  for (const std::string& warning : cast->warnings)
    sink.Show("Some cast members of " + doc.FileTitle + " are missing: " + warning,
              kLoadRifxCaption, MessageStyle::IconHand);
  auto state = std::make_unique<rifx::RifxState>();
  state->cast = std::move(*cast);
  state->movie = source;
  doc.Reader = std::move(state);
  return 1;
}

std::int16_t MakeRifxPicture(ViewerDocument& doc) {
  ClearReason(doc);
  const rifx::RifxState* state = rifx::StateOf(doc);
  if (!state) return Fail(doc, Outcome::NotThisKind, "no Director 4/5 movie is loaded");
  if (doc.CurIndex < 0 || static_cast<std::size_t>(doc.CurIndex) >= state->cast.bitmaps.size())
    return Fail(doc, Outcome::Damaged, "no bitmap at position " + std::to_string(doc.CurIndex));
  const rifx::BitmapMember& m = state->cast.bitmaps[static_cast<std::size_t>(doc.CurIndex)];
  const rifx::CastLibrary& lib = state->cast.libraries[static_cast<std::size_t>(m.library)];
  if (rifx::IsLinkedWithoutData(m))
    return rifx::MakeLinkedPicture(doc, m, state->LinkedFilesBeside());

  if (m.empty) {
    // Nothing of the last picture stays on show in its place.
    doc.hDibHeader.Release();
    doc.hDibBits.Release();
    return Fail(doc, Outcome::Empty, "an empty member: no size and no picture data");
  }
  std::string reason = rifx::RecordProblem(m);
  if (!reason.empty()) return Fail(doc, Outcome::Damaged, reason);
  if ((!m.bitdChunk || m.storedBytes == 0) && m.mediaChunk) {
    MovieFile file(lib.source);
    if (!file.is_open())
      return Fail(doc, Outcome::CannotRead, "the file holding the member cannot be opened");
    if (!rifx::BuildMediaPicture(doc, file, lib, m, reason)) {
      doc.hDibHeader.Release();
      doc.hDibBits.Release();
      return Fail(doc, Outcome::Damaged, reason);
    }
    doc.RowBytes = static_cast<std::int16_t>(m.rowBytes);
    doc.ClutId = rifx::StoredPalette(state->cast, m);
    return 1;
  }
  if (!m.bitdChunk) return Fail(doc, Outcome::Damaged, "the member holds no picture data");
  const std::optional<rifx::PictureColours> colours =
      rifx::ChosenPaletteOf(state->cast, m, doc.Palette, reason);
  if (!colours)
    return Fail(doc,
                doc.Palette.kind == PaletteOverride::Kind::MovieChoice &&
                        rifx::NamesMissingPaletteMember(state->cast, m)
                    ? Outcome::PaletteMissing
                    : Outcome::Damaged,
                reason);

  // A compressed file's data is inflated before anything is built from it:
  // a stream that states more than the rows can take is refused first.
  if (lib.table->compressed && m.storedBytes > rifx::MostStoredBytes(m))
    return Fail(doc, Outcome::Damaged,
                "its picture data, chunk " + std::to_string(*m.bitdChunk) + " (BITD), claims " +
                    std::to_string(m.storedBytes) + " bytes, more than its rows of " +
                    std::to_string(std::uint64_t{m.rowBytes} * std::max(0, m.height())) +
                    " bytes can take");
  MovieFile file(lib.source);
  if (!file.is_open())
    return Fail(doc, Outcome::CannotRead, "the file holding the member cannot be opened");
  const auto stored = rifx::ReadChunk(file, *lib.table, *m.bitdChunk, rifx::Tag("BITD"), reason);
  if (!stored) return Fail(doc, Outcome::Damaged, reason);
  // Cut-off packed data, a size beyond the bound, or no memory: the reason
  // says which.
  std::vector<std::uint8_t> aPlane;
  const bool wantsPlane = m.usesAlpha() && m.depth == 32 && !(m.alfaChunk && m.alfaBytes > 0);
  if (!rifx::BuildRifxDib(m, *stored, colours->colours, doc, reason,
                          wantsPlane ? &aPlane : nullptr))
    return Fail(doc, Outcome::Damaged, reason);
  if (!rifx::SetMemberAlpha(doc, file, lib, m, std::move(aPlane), reason)) {
    doc.hDibHeader.Release();
    doc.hDibBits.Release();
    return Fail(doc, Outcome::Damaged, reason);
  }
  doc.ClutId = rifx::StoredPalette(state->cast, m);
  return 1;
}

}  // namespace vexil
