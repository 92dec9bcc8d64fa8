/*
 * Turns the cast's `others` records into members that carry text, media or facts, along with short
 * `kept` and `notes` strings. The font map is read first, because it settles the encoding and the
 * font names used from then on; each record is then given a kind, and the handler for that kind
 * takes the chunk it needs. The handlers share the open library files and the set of chunks
 * already handed out, so the order of the records decides which member gets a chunk that two of
 * them name. A failure inside one member marks that member damaged and the rest are still read.
 */
#include "members/rifx_members.h"

#include <algorithm>
#include <map>
#include <set>

#include "document/byte_order.h"
#include "members/film_loop_score.h"
#include "members/member_media.h"
#include "members/member_text.h"
#include "members/shape_record.h"
#include "rifxmovie/cast_info.h"
#include "rifxmovie/rifx_palette.h"
#include "text/font_map.h"
#include "text/text_rules.h"
#include "text/xmed_text.h"

namespace vexil::members {

namespace {

using rifx::Tag;
using ByteSpan = std::span<const std::uint8_t>;

constexpr std::uint32_t kXtraType = 15;

// The Xtra's name at the start of an Xtra record: a u32 length and the
// characters.
std::string XtraName(ByteSpan specific) {
  const std::uint32_t n = ReadBE32(specific, 0);
  // With sizes below 4 ruled out first, the subtraction cannot wrap, and comparing against what is
  // left avoids adding to a huge n. A record of 12 bytes has room for a name of up to 8; a longer
  // claim gives an empty name.
  if (specific.size() < 4 || n > specific.size() - 4) return {};
  return std::string(specific.begin() + 4, specific.begin() + 4 + n);
}

std::string ScriptTypeName(std::uint16_t type) {
  switch (type) {
    case 1:
      return "score";
    case 3:
      return "movie";
    case 7:
      return "parent";
    // An unlisted number stays visible in the label: 2 becomes "type 2".
    default:
      return "type " + std::to_string(type);
  }
}

std::string WithoutTrailingNul(std::string s) {
  while (!s.empty() && s.back() == '\0') s.pop_back();
  return s;
}

// Reads the members of one cast, each library from its own file.
class RifxMemberReader {
 public:
  // Both arguments are kept as references, so they must outlive the reader.
  RifxMemberReader(const rifx::RifxCast& cast, const std::optional<text::TextEncoding>& chosen)
      : cast_(cast), chosen_(chosen) {}

  MovieMembers Read() {
    // This must come before anything is decoded: it sets `encoding_`, whose label is stored just
    // below, and `fonts_`, which the field texts need.
    ReadFontMap();
    MovieMembers out;
    out.encoding = encoding_.label();
    out.warnings = cast_.warnings;
    for (const rifx::OtherMember& o : cast_.others) {
      // Nothing here means a cast type that has no member kind, and the record is left out of the
      // list. A damaged member still comes back and is listed.
      std::optional<CastMember> m = Member(o);
      if (m) out.members.push_back(std::move(*m));
    }
    return out;
  }

 private:
  // Opens a library's file on first use and keeps it for the later members. Map nodes do not move,
  // so a returned reference stays good when other libraries are added. A file that did not open is
  // kept as well, which is why Owned asks is_open().
  MovieFile& FileOf(int library) {
    auto it = files_.find(library);
    if (it == files_.end())
      it = files_.emplace(library, MovieFile(LibraryOf(library).source)).first;
    return it->second;
  }
  // Takes the zero-based index, which must be a valid one; Member adds one for the library number
  // it stores.
  const rifx::CastLibrary& LibraryOf(int library) const {
    return cast_.libraries[static_cast<std::size_t>(library)];
  }

  // A chunk the member owns; nothing with the reason set when it cannot be read.
  std::optional<std::vector<std::uint8_t>> Owned(const rifx::OtherMember& o, std::uint32_t tag,
                                                 std::string& reason) {
    // Callers tell two kinds of nothing apart by the reason: left empty, the member has no such
    // chunk, which is no damage; filled in, the chunk was named but could not be had. So `reason`
    // must be empty on entry.
    const std::optional<std::uint32_t> chunk = o.Child(tag);
    if (!chunk) return std::nullopt;
    const rifx::CastLibrary& lib = LibraryOf(o.library);
    MovieFile& file = FileOf(o.library);
    if (!file.is_open() || !lib.table) {
      reason = "the file holding the member cannot be opened";
      return std::nullopt;
    }
    // A published file may name owned chunks it no longer holds.
    if (!lib.table->Find(*chunk)) return std::nullopt;
    // Each chunk is one member's: a hostile KEY* giving one chunk to many
    // members would otherwise cost its bytes once per member.
    if (!given_.insert({o.library, *chunk}).second) {
      reason = "its chunk " + std::to_string(*chunk) + " (" + rifx::TagText(tag) +
               ") is another member's";
      return std::nullopt;
    }
    // The chunk counts as given even if this read fails, so a later claim is refused without
    // another try. For the same reason a handler may ask for a given chunk only once.
    return rifx::ReadChunk(file, *lib.table, *chunk, tag, reason);
  }

  void ReadFontMap() {
    text::MovieTextFacts facts;
    facts.platform = cast_.config.platform;
    facts.version11OrLater = cast_.config.directorVersion >= rifx::MovieConfig::kDirectorEleven;
    std::vector<std::vector<std::uint8_t>> raw;
    text::FontMap map;
    // Only the first library's font map is used, and its names serve the members of every library.
    // Without a map the encoding is still chosen, from the platform, the version and the caller's
    // choice.
    if (!cast_.libraries.empty() && cast_.libraries[0].table) {
      const rifx::ChunkTable& table = *cast_.libraries[0].table;
      if (const auto number = table.First(Tag("Fmap"))) {
        std::string ignored;
        if (const auto data = rifx::ReadChunk(FileOf(0), table, *number, Tag("Fmap"), ignored)) {
          std::size_t dropped = 0;
          map = text::ReadFontMap(*data, false, dropped);
          // The layout holds in either byte order; the one that reads
          // every entry is the file's.
          if (dropped > 0) {
            // The little-endian reading wins only if it drops strictly fewer entries. With 3
            // dropped against 0 it is taken; with 3 against 3 the big-endian map stays.
            std::size_t droppedLittle = 0;
            text::FontMap little = text::ReadFontMap(*data, true, droppedLittle);
            if (droppedLittle < dropped) map = std::move(little);
          }
        }
      }
    }
    // The names are needed twice. Their raw bytes are searched for Japanese fonts first, since
    // that helps to choose the encoding, and only then can the same bytes be decoded to UTF-8.
    for (const auto& [id, name] : map.names) raw.push_back(name);
    facts.japaneseFonts = text::AnyJapaneseFontName(raw);
    encoding_ = text::EncodingFor(facts, chosen_);
    for (const auto& [id, name] : map.names) fonts_[id] = text::Decode(name, encoding_).utf8;
  }

  std::optional<CastMember> Member(const rifx::OtherMember& o) {
    CastMember m;
    m.library = o.library + 1;
    m.libraryName = text::Decode(AsBytes(LibraryOf(o.library).name), encoding_).utf8;
    m.member = o.member;
    if (!o.problem.empty()) {
      m.kind = MemberKind::OtherXtra;
      m.type = "unreadable";
      MarkDamaged(m, "its cast record cannot be read: " + o.problem);
      return m;
    }
    // Cast type 15 covers many kinds, and the name at the start of its record tells them apart.
    // Other types pass an empty name.
    const std::string xtra = o.type == kXtraType ? XtraName(o.specific) : std::string();
    const std::optional<MemberKind> kind = KindOfCastType(o.type, xtra);
    if (!kind) return std::nullopt;
    m.kind = *kind;
    m.type = o.type == kXtraType ? "xtra:" + xtra : std::string(m.row().name);
    if (m.kind == MemberKind::FilmLoop) m.type = "filmloop";
    if (m.kind == MemberKind::RichText) m.type = "rte";
    m.name = text::Decode(AsBytes(rifx::InfoString(o.info, 1)), encoding_).utf8;
    switch (m.kind) {
      case MemberKind::Field:
      case MemberKind::Button:
        FieldText(o, m);
        break;
      case MemberKind::Text:
        XtraText(o, m);
        break;
      case MemberKind::RichText:
        RichText(o, m);
        break;
      case MemberKind::Script:
        Script(o, m);
        break;
      case MemberKind::Flash:
      case MemberKind::FlashComponent:
      case MemberKind::VectorShape:
      case MemberKind::Font:
      case MemberKind::Shockwave3d:
        XtraMedia(o, m);
        break;
      case MemberKind::Picture:
        StoredMedia(o, Tag("PICT"), m);
        break;
      case MemberKind::Ole:
        StoredMedia(o, Tag("OLED"), m);
        break;
      case MemberKind::QuickTime:
      case MemberKind::LinkedMovie:
        Linked(o, m);
        break;
      case MemberKind::Shape:
        Shape(o, m);
        break;
      case MemberKind::FilmLoop:
        FilmLoop(o, m);
        break;
      case MemberKind::Transition:
      case MemberKind::OtherXtra:
        m.kept = "-";
        break;
    }
    return m;
  }

  // The view borrows the string's storage. A temporary may be passed only inside the call that
  // uses the view, as it dies at the end of that full expression.
  static ByteSpan AsBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
  }

  // The chunk holding a member's text. Without one the text is empty, and
  // a chunk that cannot be read is damage.
  std::optional<std::vector<std::uint8_t>> TextChunk(const rifx::OtherMember& o, std::uint32_t tag,
                                                     CastMember& m, std::string& reason) {
    m.encoding = encoding_.label();
    auto data = Owned(o, tag, reason);
    if (!data) {
      // An empty text is stored rather than none, so a member without a chunk still has a text of
      // zero bytes.
      m.text = text::RichText{};
      m.kept = "text 0 bytes";
      if (!reason.empty()) MarkDamaged(m, reason);
    }
    return data;
  }

  void FieldText(const rifx::OtherMember& o, CastMember& m) {
    std::string reason;
    const auto data = TextChunk(o, Tag("STXT"), m, reason);
    if (!data) return;
    // KeepStxt fills in the text, `kept` and any damage itself; only the notes on the runs are
    // left to do here.
    const std::optional<text::StoredText> stored = KeepStxt(*data, encoding_, fonts_, m);
    if (stored)
      m.notes = stored->runs.empty() ? std::string() : "runs " + RunNotes(*stored, fonts_);
  }

  void XtraText(const rifx::OtherMember& o, CastMember& m) {
    std::string reason;
    const auto data = TextChunk(o, Tag("XMED"), m, reason);
    if (!data) return;
    const std::optional<text::XmedText> stored = text::ReadXmedText(*data, reason);
    if (!stored) return MarkDamaged(m, reason);
    m.text = PlainText(stored->bytes, encoding_);
    std::string fontList;
    for (const auto& name : stored->fonts) {
      // The fonts are added to the rich text made just above, so `m.text` must be set before this
      // loop.
      m.text->fonts.push_back(text::Decode(name, encoding_).utf8);
      fontList += (fontList.empty() ? "" : ",") + m.text->fonts.back();
    }
    m.kept = "text " + std::to_string(stored->bytes.size()) + " bytes";
    if (stored->pieces == 0) m.notes = "no text section (empty text)";
    if (stored->pieces > 1) m.notes = std::to_string(stored->pieces) + " pieces";
    // The piece note comes first and the fonts follow it: three pieces with fonts A and B give "3
    // pieces; fonts A,B", a single piece gives "fonts A,B".
    if (!fontList.empty()) m.notes += (m.notes.empty() ? "fonts " : "; fonts ") + fontList;
  }

  void RichText(const rifx::OtherMember& o, CastMember& m) {
    std::string reason;
    const auto data = TextChunk(o, Tag("RTE1"), m, reason);
    if (!data) return;
    // The whole chunk is taken as characters; no header is skipped and no style is read from it.
    m.text = PlainText(*data, encoding_);
    m.kept = "text " + std::to_string(data->size()) + " bytes";
  }

  void Script(const rifx::OtherMember& o, CastMember& m) {
    m.scriptType = ScriptTypeName(ReadBE16(o.specific, 0));
    m.notes = "script type " + m.scriptType;
    const ByteSpan source = rifx::InfoEntry(o.info, 0);
    // Without source text in the info, the member keeps its script type but gets no text or
    // encoding.
    if (source.empty()) {
      m.kept = "compiled only";
      return;
    }
    m.encoding = encoding_.label();
    m.text = PlainText(source, encoding_);
    m.kept = "source " + std::to_string(source.size()) + " bytes";
  }

  void XtraMedia(const rifx::OtherMember& o, CastMember& m) {
    std::string reason;
    const auto data = Owned(o, Tag("XMED"), reason);
    if (!data) {
      m.kept = "no media";
      if (!reason.empty()) MarkDamaged(m, reason);
      return;
    }
    const MediaCut cut = CutXtraMedia(m.kind, *data);
    if (!cut.problem.empty()) return MarkDamaged(m, cut.problem);
    // Only the cut is copied, not the chunk around it: offset 12 and length 100 take bytes 12 to
    // 111. The range is not checked again here, so CutXtraMedia must report a problem whenever it
    // would pass the chunk's end.
    m.media.assign(data->begin() + static_cast<std::ptrdiff_t>(cut.offset),
                   data->begin() + static_cast<std::ptrdiff_t>(cut.offset + cut.length));
    m.kept = "media " + std::to_string(m.media.size()) + " bytes";
    m.notes = cut.description;
  }

  void StoredMedia(const rifx::OtherMember& o, std::uint32_t tag, CastMember& m) {
    std::string reason;
    const auto data = Owned(o, tag, reason);
    if (!data) {
      m.kept = "no media";
      if (!reason.empty()) MarkDamaged(m, reason);
      return;
    }
    // Unlike the Xtra media, this chunk is kept whole; the check only accepts or rejects it.
    const std::string problem = CheckStoredMedia(m.kind, *data);
    if (!problem.empty()) return MarkDamaged(m, problem);
    m.media = *data;
    m.kept = "media " + std::to_string(m.media.size()) + " bytes";
  }

  void Linked(const rifx::OtherMember& o, CastMember& m) {
    LinkedFacts l;
    l.folder =
        text::Decode(AsBytes(WithoutTrailingNul(rifx::InfoString(o.info, 2))), encoding_).utf8;
    l.file = text::Decode(AsBytes(WithoutTrailingNul(rifx::InfoString(o.info, 3))), encoding_).utf8;
    // The trailing zeros were stripped before decoding, so a string of nothing but zeros counts as
    // empty here. Either part alone makes a link. The facts are stored even for "no link", with
    // both strings empty.
    m.kept = l.file.empty() && l.folder.empty() ? "no link" : "linked";
    if (m.kept == "linked") m.notes = "linked " + rifx::JoinStoredPath(l.folder, l.file);
    m.linked = std::move(l);
  }

  void Shape(const rifx::OtherMember& o, CastMember& m) {
    ShapeFacts s;
    std::string reason;
    if (!ReadShapeRecord(o.specific, false, s, reason)) return MarkDamaged(m, reason);
    // A shape stores palette indices only, while the palette lookup takes a bitmap. This made-up
    // 8-bit colour bitmap in the shape's library stands in for one. If no palette is found, or an
    // index lies past its end, the RGB value stays unset: index 200 has no colour in a palette of
    // 16.
    rifx::BitmapMember probe;
    probe.library = o.library;
    probe.depth = 8;
    probe.colour = true;
    std::string ignored;
    if (const auto colours = rifx::MoviePaletteOf(cast_, probe, ignored)) {
      const auto& c = colours->colours;
      if (s.foreColor >= 0 && static_cast<std::size_t>(s.foreColor) < c.size())
        s.foreRgb = c[static_cast<std::size_t>(s.foreColor)];
      if (s.backColor >= 0 && static_cast<std::size_t>(s.backColor) < c.size())
        s.backRgb = c[static_cast<std::size_t>(s.backColor)];
    }
    m.shape = s;
    m.kept = "record";
  }

  void FilmLoop(const rifx::OtherMember& o, CastMember& m) {
    FilmLoopFacts loop;
    std::string reason;
    // The record and the score fill the same `loop`, the record first, so the score reader
    // receives its facts. A loop without a score chunk is listed as "no score" and gets no film
    // loop facts.
    if (!ReadFilmLoopRecord(o.specific, loop, reason)) return MarkDamaged(m, reason);
    const auto data = Owned(o, Tag("SCVW"), reason);
    if (!data) {
      m.kept = "no score";
      if (!reason.empty()) MarkDamaged(m, reason);
      return;
    }
    if (!ReadFilmLoopScore(*data, loop, reason)) return MarkDamaged(m, reason);
    m.kept = std::to_string(loop.frames.size()) + " frames";
    m.filmLoop = std::move(loop);
  }

  const rifx::RifxCast& cast_;
  const std::optional<text::TextEncoding>& chosen_;
  text::TextEncoding encoding_;
  FontNames fonts_;
  std::map<int, MovieFile> files_;
  std::set<std::pair<int, std::uint32_t>> given_;  // (library, chunk) read for a member
};

}  // namespace

MovieMembers ReadRifxMembers(const rifx::RifxCast& cast,
                             const std::optional<text::TextEncoding>& chosen) {
  // Each call makes a fresh reader, so the set of given chunks and the open files do not carry
  // over to the next one.
  return RifxMemberReader(cast, chosen).Read();
}

std::optional<MovieMembers> ReadRifxMembers(const MovieSource& source,
                                            const std::optional<text::TextEncoding>& chosen,
                                            std::string& reason) {
  const std::optional<rifx::RifxCast> cast = rifx::ReadCast(source, reason);
  if (!cast) return std::nullopt;
  return ReadRifxMembers(*cast, chosen);
}

}  // namespace vexil::members
