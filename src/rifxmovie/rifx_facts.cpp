/*
 * Turns the loaded movie's bitmap members into plain fact records for display, without building a
 * picture. Both bitmap entry points take the movie state from the document and pass an index to
 * Describe, which fills a record from the cast and the palette lookup. Two helpers then overwrite
 * parts of it, first for newer members' media and alpha, then for linked files, so the order of
 * the steps decides which values win. Describing a member may open and read files, so a full
 * listing costs more than a walk through memory.
 */
#include "rifxmovie/rifx_facts.h"

#include <algorithm>

#include "bmp/dib.h"
#include "rifxmovie/rifx_media.h"
#include "rifxmovie/rifx_palette.h"
#include "rifxmovie/rifx_picture.h"
#include "rifxmovie/rifx_state.h"

namespace vexil {

namespace {

// What the member's media chunk holds, from its first bytes.
rifx::MediaKind MediaOf(const rifx::CastLibrary& lib, const rifx::BitmapMember& m) {
  if (!m.mediaChunk) return rifx::MediaKind::None;
  MovieFile file(lib.source);
  std::string ignored;
  const auto media =
      file.is_open() ? rifx::ReadChunk(file, *lib.table, *m.mediaChunk, rifx::Tag("ediM"), ignored)
                     : std::nullopt;
  // A chunk that cannot be read counts as Other, not None, and its read error is dropped.
  return media ? rifx::SniffMedia(*media) : rifx::MediaKind::Other;
}

// The facts only Director 6 and later members have.
void DescribeSixOn(const rifx::RifxCast& cast, const rifx::BitmapMember& m,
                   const rifx::CastLibrary& lib, BitmapFacts& f) {
  f.paletteRef = rifx::PaletteRefOf(cast, m);
  const bool alfa = m.alfaChunk && m.alfaBytes > 0;
  const bool fromRows = m.bitdChunk && m.storedBytes > 0;
  // A member that does not use alpha reports none even if the data is there. An alfa chunk with
  // bytes wins over the A bytes of 32-bit rows.
  f.alpha = std::string(AlphaSourceName(!m.usesAlpha()              ? AlphaSource::None
                                        : alfa                      ? AlphaSource::Alfa
                                        : fromRows && m.depth == 32 ? AlphaSource::Plane
                                                                    : AlphaSource::None));
  const rifx::MediaKind media = MediaOf(lib, m);
  // Stored rows win over the media chunk: a member with both is listed by its rows, and a JPEG
  // beside them shows up only as the original.
  if (fromRows)
    f.pixels = rifx::IsRawPicture(m, m.storedBytes) ? "bitd-raw" : "bitd-packed";
  else
    f.pixels = media == rifx::MediaKind::Jpeg ? "jpeg" : "none";
  if (!rifx::MediaExtension(media).empty()) f.original = std::string(rifx::MediaKindName(media));
}

// A linked member's file, where one is found beside the movie, is the
// member's picture: the facts say so, or why no file is.
void DescribeLinked(const rifx::BitmapMember& m, rifx::LinkedFiles& files, BitmapFacts& f) {
  const rifx::LinkedLookup lookup = rifx::LookUpLinked(m, files);
  // Without a file the sizes taken from the record stay, and only the problem is replaced.
  if (!lookup.file) {
    f.problem = lookup.problem;
    return;
  }
  f.decoder = "linked file";
  // The picture shown is the file's, whatever the member's record says.
  f.width = static_cast<std::int16_t>(std::clamp(lookup.width, 0, 0x7FFF));
  // Clamped before narrowing, so that 40000 becomes 32767 and not -25536.
  f.height = static_cast<std::int16_t>(std::clamp(lookup.height, 0, 0x7FFF));
  f.depth = static_cast<std::int16_t>(lookup.bitCount);
  // The row length is worked out from the unclamped width: 20000 pixels at 24 bits take 60000
  // bytes, given as 32767.
  f.rowBytes = static_cast<std::int16_t>(
      std::clamp<std::int64_t>(dib::RowSize(lookup.width, lookup.bitCount), 0, 0x7FFF));
  f.palette = "the file's own";
  f.linkedFile = lookup.file->shown;
  // Problems of the record or its palette no longer matter once the file supplies the picture.
  f.problem.clear();
}

// The caller must have checked that i is below the number of bitmaps.
BitmapFacts Describe(const rifx::RifxState& state, const ViewerDocument& doc, std::size_t i) {
  const rifx::RifxCast& cast = state.cast;
  const PaletteOverride& choice = doc.Palette;
  const rifx::BitmapMember& m = cast.bitmaps[i];
  const rifx::CastLibrary& lib = cast.libraries[static_cast<std::size_t>(m.library)];
  BitmapFacts f;
  f.position = static_cast<int>(i);
  f.id = m.member;
  f.offset = m.storedOffset;
  f.storedBytes = m.storedBytes;
  f.hasCastRecord = !m.record.empty();
  f.width = static_cast<std::int16_t>(m.width());
  f.height = static_cast<std::int16_t>(m.height());
  f.rowBytes = static_cast<std::int16_t>(m.rowBytes);
  f.depth = m.depth;
  // This stays the movie's own value even when the person has chosen another palette.
  f.clutId = rifx::StoredPalette(cast, m);
  std::string reason;
  if (const auto colours = rifx::ChosenPaletteOf(cast, m, choice, reason)) {
    f.palette = colours->description + (colours->verified ? "" : " (unverified)");
  } else {
    f.palette = "missing";
  }
  f.decoder = rifx::EncodingName(m, m.storedBytes);
  // A problem in the record comes first; a palette failure is reported only when the record itself
  // is sound.
  f.problem = rifx::RecordProblem(m);
  // An empty member's palette colours nothing.
  if (f.problem.empty() && !reason.empty() && !m.empty) f.problem = reason;
  f.castLibrary = m.library + 1;
  f.castLibraryName = lib.name;
  f.memberName = m.name;
  // The registration point is stored in the same coordinates as the picture's edges: regX 110 with
  // left 100 gives 10.
  f.regX = static_cast<std::int16_t>(m.regX - m.left);
  f.regY = static_cast<std::int16_t>(m.regY - m.top);
  f.linkedPath = m.linkedPath;
  f.chunk = m.bitdChunk;
  if (cast.config.isD6()) {
    DescribeSixOn(cast, m, lib, f);
    // A JPEG member is built from its media chunk, not from rows.
    if (f.pixels == "jpeg") {
      f.decoder = "JPEG";
      // mediaChunk is set here, since "jpeg" is only given after MediaOf has read that chunk.
      if (const rifx::ChunkEntry* e = lib.table->Find(*m.mediaChunk)) {
        f.offset = e->DataOffset();
        f.storedBytes = m.mediaBytes;
        f.chunk = m.mediaChunk;
      }
    }
  }
  if (rifx::IsLinkedWithoutData(m)) DescribeLinked(m, state.LinkedFilesBeside(), f);
  return f;
}

}  // namespace

std::vector<BitmapFacts> DescribeRifxBitmaps(const ViewerDocument& doc) {
  std::vector<BitmapFacts> out;
  const rifx::RifxState* state = rifx::StateOf(doc);
  if (!state) return out;
  // A member with a problem still gets its entry, so the index in the list equals the position.
  out.reserve(state->cast.bitmaps.size());
  for (std::size_t i = 0; i < state->cast.bitmaps.size(); ++i)
    out.push_back(Describe(*state, doc, i));
  return out;
}

std::optional<BitmapFacts> DescribeRifxBitmap(const ViewerDocument& doc, int position) {
  const rifx::RifxState* state = rifx::StateOf(doc);
  if (!state || position < 0 || static_cast<std::size_t>(position) >= state->cast.bitmaps.size())
    return std::nullopt;
  return Describe(*state, doc, static_cast<std::size_t>(position));
}

std::optional<MovieFacts> DescribeRifxMovie(const ViewerDocument& doc) {
  const rifx::RifxState* state = rifx::StateOf(doc);
  if (!state) return std::nullopt;
  return MovieFacts{rifx::DirectorVersionName(state->cast.config.directorVersion),
                    state->cast.compressed, state->cast.notices};
}

std::vector<std::string> RifxLoadWarnings(const ViewerDocument& doc) {
  const rifx::RifxState* state = rifx::StateOf(doc);
  // No movie and a movie without warnings both give an empty list.
  return state ? state->cast.warnings : std::vector<std::string>{};
}

}  // namespace vexil
