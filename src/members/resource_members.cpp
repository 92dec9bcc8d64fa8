#include "members/resource_members.h"

#include <algorithm>
#include <array>
#include <map>

#include "document/block.h"
#include "document/byte_order.h"
#include "document/four_char_code.h"
#include "document/movie_file.h"
#include "macmovie/resource_map.h"
#include "members/member_text.h"
#include "members/shape_record.h"
#include "riffmovie/riff_walker.h"
#include "riffmovie/rmmp_resource.h"
#include "rifxmovie/cast_info.h"

namespace vexil::members {

namespace {

using ByteSpan = std::span<const std::uint8_t>;

// The resource types the members are made of.
constexpr std::array kWanted{Tag("VWCR"), Tag("VWCF"), Tag("STXT"), Tag("VWCI")};

// The Director 2/3 cast record types.
constexpr std::uint8_t kFilmLoop = 2, kField = 3, kButton = 7, kShape = 8, kMovie = 9;

// The resources by type and id, the first of each kept: every member looks
// up a few, so a fork of many resources is searched once.
class ResourceIndex {
 public:
  explicit ResourceIndex(const std::vector<MovieResource>& all) {
    for (const MovieResource& r : all) byKey_.emplace(std::pair{r.type, r.id}, &r);
  }
  const MovieResource* Find(std::uint32_t type, std::uint32_t id) const {
    const auto it = byKey_.find({type, id});
    return it == byKey_.end() ? nullptr : it->second;
  }
  // The one of the type with the lowest id.
  const MovieResource* First(std::uint32_t type) const {
    const auto it = byKey_.lower_bound({type, 0});
    return it == byKey_.end() || it->first.first != type ? nullptr : it->second;
  }

 private:
  std::map<std::pair<std::uint32_t, std::uint32_t>, const MovieResource*> byKey_;
};

std::string Name(ByteSpan info, const text::TextEncoding& encoding) {
  const std::string name = rifx::InfoString(info, 1);
  return text::Decode({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()}, encoding)
      .utf8;
}

void FieldText(const MovieResource* stxt, const text::TextEncoding& encoding, CastMember& m) {
  m.encoding = encoding.label();
  if (!stxt) {
    m.text = text::RichText{};
    m.kept = "text 0 bytes";
    return;
  }
  // No font map before Director 4: the ids stay numbers.
  KeepStxt(stxt->bytes, encoding, {}, m);
}

}  // namespace

MovieMembers MembersOfResources(const std::vector<MovieResource>& all,
                                const text::TextEncoding& encoding) {
  MovieMembers out;
  out.encoding = encoding.label();
  const ResourceIndex index(all);
  const MovieResource* table = index.First(Tag("VWCR"));
  if (!table) return out;
  const std::uint32_t base = table->id;
  const MovieResource* config = index.Find(Tag("VWCF"), base);
  if (!config) config = index.First(Tag("VWCF"));
  const std::uint16_t first = config ? ReadBE16(config->bytes, 12) : 1;
  const ByteSpan records(table->bytes);
  std::size_t at = 0;
  for (std::uint32_t member = first; at < records.size() && member <= 0xFFFF; ++member) {
    const std::size_t length = records[at];
    const ByteSpan record = records.subspan(at + 1, std::min(length, records.size() - at - 1));
    at += 1 + length;
    const std::uint32_t id = base + member;
    const MovieResource* info = index.Find(Tag("VWCI"), id);
    const ByteSpan infoBytes = info ? ByteSpan(info->bytes) : ByteSpan{};
    const std::uint8_t type = record.empty() ? 0 : record[0];
    CastMember m;
    m.libraryName = "Internal";
    m.member = static_cast<std::uint16_t>(member);
    m.name = Name(infoBytes, encoding);
    bool listed = true;
    switch (type) {
      case kField:
      case kButton:
        m.kind = type == kField ? MemberKind::Field : MemberKind::Button;
        FieldText(index.Find(Tag("STXT"), id), encoding, m);
        break;
      case kShape: {
        m.kind = MemberKind::Shape;
        ShapeFacts s;
        std::string reason;
        // The type and a flags byte come before the shape's fields.
        if (!ReadShapeRecord(record.size() > 2 ? record.subspan(2) : ByteSpan{}, true, s, reason)) {
          MarkDamaged(m, reason);
        } else {
          m.shape = s;
          m.kept = "record";
        }
        break;
      }
      case kFilmLoop:
        m.kind = MemberKind::FilmLoop;
        m.kept = "score not decoded";
        break;
      case kMovie:
        m.kind = MemberKind::LinkedMovie;
        m.kept = "record";
        break;
      default:
        listed = false;
    }
    m.type = std::string(m.row().name);
    if (m.kind == MemberKind::FilmLoop) m.type = "filmloop";
    const ByteSpan source = rifx::InfoEntry(infoBytes, 0);
    if (listed) {
      if (!source.empty())
        m.notes = "has script text (" + std::to_string(source.size()) + " bytes)";
      out.members.push_back(m);
    }
    // A script may sit on a member of any kind: listed as a script of its own.
    if (!source.empty()) {
      CastMember script;
      script.libraryName = m.libraryName;
      script.member = m.member;
      script.name = m.name;
      script.kind = MemberKind::Script;
      script.type = "script";
      script.encoding = encoding.label();
      script.text = PlainText(source, encoding);
      script.kept = "source " + std::to_string(source.size()) + " bytes (VWCI string 0)";
      out.members.push_back(std::move(script));
    }
  }
  if (at > records.size()) out.warnings.push_back("the cast table's last record runs past its end");
  return out;
}

std::optional<MovieMembers> ReadResourceForkMembers(const MovieSource& source,
                                                    const std::optional<text::TextEncoding>& chosen,
                                                    std::string& reason) {
  std::optional<MovieFile> opened = OpenForReading(source, reason);
  if (!opened) return std::nullopt;
  MovieFile& file = *opened;
  const std::optional<ResourceMap> map = ReadResourceMap(file, reason);
  if (!map) return std::nullopt;
  std::vector<MovieResource> all;
  const std::uint64_t size = file.Size();
  std::uint64_t held = 0;
  // A list cut short by the map gives the resources before the cut.
  std::string cut;
  for (const ResourceReference& ref : ResourceReferences(*map, kWanted, cut)) {
    std::array<std::uint8_t, 4> length{};
    if (!file.Seek(ref.dataAt) || file.Read(length) != length.size()) continue;
    const std::uint32_t bytes = ReadBE32(length, 0);
    // Resources of a fork do not overlap, so together they hold no more
    // than the file: references that name one resource many times stop
    // being read there.
    if (bytes > file.Remaining() || bytes > size - held) continue;
    held += bytes;
    MovieResource r;
    r.type = ref.type;
    r.id = ref.id;
    r.bytes.resize(bytes);
    if (file.Read(r.bytes) != bytes) continue;
    all.push_back(std::move(r));
  }
  // Director 2/3 forks are Macintosh files.
  const text::TextEncoding encoding = chosen.value_or(text::TextEncoding{});
  return MembersOfResources(all, encoding);
}

std::optional<MovieMembers> ReadRmmpMembers(const MovieSource& source,
                                            const std::optional<text::TextEncoding>& chosen,
                                            std::string& reason) {
  std::optional<MovieFile> opened = OpenForReading(source, reason);
  if (!opened) return std::nullopt;
  MovieFile& file = *opened;
  RiffWalker walker(file);
  if (!walker.Enter(FourCC("RMMP"))) {
    reason = "not a RIFF movie";
    return std::nullopt;
  }
  std::vector<MovieResource> all;
  for (const std::uint32_t type : kWanted) {
    // Tags read little-endian in the file: the same characters reversed.
    const std::string code = TagText(type);
    const std::uint32_t id = FourCC(code);
    if (!walker.Rewind()) break;
    while (const std::optional<RiffChunkHeader> chunk = walker.Find(id)) {
      if (chunk->size <= walker.end() - chunk->dataOffset && chunk->size <= kBlockCeiling) {
        std::vector<std::uint8_t> data(chunk->size);
        if (file.Read(data) == data.size()) {
          if (const std::optional<rmmp::Resource> r = rmmp::SplitResource(data))
            all.push_back({type, rmmp::ResourceId(data), {r->bytes.begin(), r->bytes.end()}});
        }
      }
      if (!walker.Leave(*chunk)) break;
    }
  }
  // Windows Director 2/3 movies: the system's code page.
  text::TextEncoding encoding;
  encoding.charset = text::Charset::Windows1252;
  return MembersOfResources(all, chosen.value_or(encoding));
}

}  // namespace vexil::members
