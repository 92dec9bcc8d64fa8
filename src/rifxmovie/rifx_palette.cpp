/*
 * Finds the colours of pictures of 8 bits or fewer. A stored value above zero is the number of a
 * palette member, whose CLUT chunk is read from its library's file; zero or less is the code of a
 * built-in table. StoredPalette supplies that value to the movie's own lookup, to the listed name
 * and to the missing-member test, so that the three agree. ChosenPaletteOf puts the person's
 * choice before the movie's. A failed lookup returns nothing and puts the cause in reason.
 */
#include "rifxmovie/rifx_palette.h"

#include "document/byte_order.h"
#include "document/file_memo.h"
#include "document/movie_file.h"
#include "rifxmovie/builtin_palettes.h"

namespace vexil::rifx {

namespace {

constexpr std::size_t kClutEntrySize = 6;
constexpr std::size_t kMostEntries = 256;

// The library a member's palette names.
int PaletteLibrary(const BitmapMember& m) {
  // -1 (and 0) in a D5 or later record: the member's own library.
  return m.paletteLibrary > 0 ? m.paletteLibrary - 1 : m.library;
}

// A table of another depth (the 8-bit one serving a 2- or 4-bit picture) is
// an assumption, never verified.
PictureColours FromBuiltin(const BuiltinPalette& p, int depth) {
  PictureColours out;
  out.colours.assign(p.colours.begin(), p.colours.end());
  out.description = "builtin " + std::to_string(p.stored) + " " + std::string(p.name);
  // A table made for another depth still gives colours; only this flag tells the two cases apart.
  out.verified = p.depth == depth;
  return out;
}

// Why a built-in code gives no colours at a depth: a value known by name
// at other depths only (-7, VGA, at 8 bits), or one nobody has identified
// (-140 and -149 occur in real casts). Never replaced by a guess.
std::string UnknownBuiltinReason(std::int16_t stored, int depth) {
  const std::string_view name = BuiltinPaletteName(stored);
  if (name.empty())
    return "palette " + std::to_string(stored) + " is a built-in code whose table is unknown";
  return "built-in palette " + std::to_string(stored) + " (" + std::string(name) +
         ") has no known table at " + std::to_string(depth) + " bits";
}

// The CLUT of palette member `member`, searched in library `preferred`
// first and then, when `anyLibrary`, in the others in order.
std::optional<PictureColours> FromMember(const RifxCast& cast, int preferred, std::uint16_t member,
                                         bool anyLibrary, std::string& reason) {
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < cast.libraries.size(); ++i) {
      // The first pass takes only the preferred library, the second only the others: with four
      // libraries and 2 preferred, the order is 2, 0, 1, 3.
      if ((pass == 0) != (static_cast<int>(i) == preferred)) continue;
      const CastLibrary& lib = cast.libraries[i];
      const auto it = lib.palettes.find(member);
      // An unavailable library is passed over as if it lacked the member, so the search goes on.
      if (it == lib.palettes.end() || !lib.available) continue;
      // Once the member is found the search ends, even in failure: a palette of the same number in
      // another library is a different one and must not stand in for it.
      if (!it->second) {
        reason = "palette member " + std::to_string(member) + " has no CLUT chunk";
        return std::nullopt;
      }
      MovieFile file(lib.source);
      if (!file.is_open()) {
        reason = "the file of cast library " + std::to_string(i + 1) + " cannot be opened";
        return std::nullopt;
      }
      const auto clut = ReadChunk(file, *lib.table, *it->second, Tag("CLUT"), reason);
      if (!clut) return std::nullopt;
      PictureColours out;
      out.colours = ClutColours(*clut);
      out.description = "member " + std::to_string(member) + " of library " + std::to_string(i + 1);
      return out;
    }
    // Without anyLibrary the search stops after the preferred library.
    if (!anyLibrary) break;
  }
  reason = "palette member " + std::to_string(member) +
           (anyLibrary ? std::string(" is not in the cast")
                       : " of cast library " + std::to_string(preferred + 1) +
                             " is not there or is not a palette");
  return std::nullopt;
}

// A palette member of another Director 4/5 movie, or why there is none.
struct OtherPalette {
  std::optional<PictureColours> colours;
  std::string reason;
};

OtherPalette ReadOtherPalette(const MovieSource& movie, std::int32_t id) {
  OtherPalette out;
  MovieFile file(movie);
  if (!file.is_open()) {
    out.reason = "the other movie cannot be opened";
    return out;
  }
  // Shared by both reading steps, so it holds the cause from whichever one failed.
  std::string why;
  const auto table = ReadChunkTable(file, why);
  const auto other = table ? ReadCast(file, movie, *table, why) : std::nullopt;
  if (!other) {
    out.reason = "the other movie is not a readable Director 4/5 movie: " + why;
    return out;
  }
  // Checked before narrowing to 16 bits, where 65537 would turn into member 1.
  if (id <= 0 || id > 0xFFFF) {
    out.reason = "palette member " + std::to_string(id) + " cannot exist";
    return out;
  }
  // The id comes without a library, so the first library is tried first and then the rest.
  out.colours = FromMember(*other, 0, static_cast<std::uint16_t>(id), true, out.reason);
  if (out.colours) out.colours->description += " of the other movie";
  return out;
}

}  // namespace

std::optional<PictureColours> OtherMoviePalette(const MovieSource& movie, std::int32_t id,
                                                std::string& reason) {
  // Reads the other movie anew on each call; the memo in ChosenPaletteOf is not used here.
  OtherPalette other = ReadOtherPalette(movie, id);
  if (!other.colours) reason = other.reason;
  return other.colours;
}

std::vector<std::uint32_t> ClutColours(std::span<const std::uint8_t> clut) {
  std::vector<std::uint32_t> colours;
  // A last entry cut short is ignored, so 20 bytes give three colours. The high bytes lie at
  // offsets 0, 2 and 4: FF FF 80 00 00 00 becomes 0xFF8000.
  for (std::size_t at = 0; at + kClutEntrySize <= clut.size() && colours.size() < kMostEntries;
       at += kClutEntrySize)
    colours.push_back((std::uint32_t{clut[at]} << 16) | (std::uint32_t{clut[at + 2]} << 8) |
                      clut[at + 4]);
  return colours;
}

std::optional<PictureColours> MoviePaletteOf(const RifxCast& cast, const BitmapMember& m,
                                             std::string& reason) {
  // White comes first because a clear bit is white. The stored palette value is not looked at.
  if (m.depth == 1) return PictureColours{{0xFFFFFF, 0x000000}, "-(1-bit)", true};
  // An empty colour list is a success here, so callers must test the optional and not the list.
  if (m.depth > 8) return PictureColours{{}, "-(direct)", true};
  const std::int16_t stored = StoredPalette(cast, m);
  // The record says which library it means, so no other library is searched when the member is not
  // there.
  if (stored > 0)
    return FromMember(cast, PaletteLibrary(m), static_cast<std::uint16_t>(stored), false, reason);
  const BuiltinPalette* p = FindBuiltinPalette(stored, m.depth);
  if (!p) {
    reason = UnknownBuiltinReason(stored, m.depth);
    return std::nullopt;
  }
  return FromBuiltin(*p, m.depth);
}

std::string PaletteRefOf(const RifxCast& cast, const BitmapMember& m) {
  if (m.depth == 1 || m.depth > 8) return {};
  const std::int16_t stored = StoredPalette(cast, m);
  // Given without checking that the member exists. A record with palette library 2 and value 5
  // resolves to index 1 and is listed as "2:5".
  if (stored > 0) return std::to_string(PaletteLibrary(m) + 1) + ":" + std::to_string(stored);
  const BuiltinPalette* p = FindBuiltinPalette(stored, m.depth);
  if (!p) return "unknown " + std::to_string(stored);
  return std::string(p->name);
}

std::optional<PictureColours> ChosenPaletteOf(const RifxCast& cast, const BitmapMember& m,
                                              const PaletteOverride& choice, std::string& reason) {
  // One-bit pictures are drawn in black and white, direct ones need none.
  if (choice.kind == PaletteOverride::Kind::MovieChoice || m.depth == 1 || m.depth > 8)
    return MoviePaletteOf(cast, m, reason);
  switch (choice.kind) {
    case PaletteOverride::Kind::BuiltIn: {
      const BuiltinPalette* p = FindBuiltinPalette(choice.builtInName, m.depth);
      if (!p) {
        reason = "no built-in palette named " + choice.builtInName + " has a table at " +
                 std::to_string(m.depth) + " bits";
        return std::nullopt;
      }
      return FromBuiltin(*p, m.depth);
    }
    case PaletteOverride::Kind::MovieClut:
      // The same range check as for another movie, needed before the number is narrowed.
      if (choice.clutId <= 0 || choice.clutId > 0xFFFF) {
        reason = "palette member " + std::to_string(choice.clutId) + " cannot exist";
        return std::nullopt;
      }
      // The person gives only a number, so unlike the movie's own choice this one may come from
      // any library, the member's own being tried first.
      return FromMember(cast, m.library, static_cast<std::uint16_t>(choice.clutId), true, reason);
    case PaletteOverride::Kind::OtherMovie: {
      // One memo for each thread, so no lock is needed. Its value carries the reason as well as
      // the colours, so a remembered failure can still be explained.
      thread_local FileMemo<OtherPalette> memo;
      const OtherPalette& other = memo.Get(choice.otherMovie, choice.clutId, [&] {
        return ReadOtherPalette(choice.otherMovie, choice.clutId);
      });
      if (!other.colours) reason = other.reason;
      return other.colours;
    }
    case PaletteOverride::Kind::MovieChoice:
      break;
  }
  return MoviePaletteOf(cast, m, reason);
}

bool NamesMissingPaletteMember(const RifxCast& cast, const BitmapMember& m) {
  if (m.depth == 1 || m.depth > 8) return false;
  const std::int16_t stored = StoredPalette(cast, m);
  if (stored <= 0) return false;
  const auto library = static_cast<std::size_t>(PaletteLibrary(m));
  // A library number past the end of the list counts as a missing member.
  if (library >= cast.libraries.size()) return true;
  const CastLibrary& lib = cast.libraries[library];
  // An unavailable library gives false, since what it holds is not known. A palette member without
  // a CLUT chunk counts as present, though building with it fails.
  return lib.available && !lib.palettes.contains(static_cast<std::uint16_t>(stored));
}

std::int16_t StoredPalette(const RifxCast& cast, const BitmapMember& m) {
  // The flag decides, not the value, so a record that names palette 0 keeps it.
  return m.namesPalette ? m.palette : cast.config.moviePalette;
}

}  // namespace vexil::rifx
