#include "rifxmovie/rifx_sounds.h"

#include <algorithm>

#include "document/ascii_case.h"
#include "document/byte_order.h"
#include "rifxmovie/cast_file_finder.h"
#include "rifxmovie/rifx_cast.h"
#include "rifxmovie/rifx_chunks.h"
#include "sound/sound_bound.h"

namespace vexil::rifx {

namespace {

constexpr std::uint32_t kNoLoopFlag = 0x10;

// Reads one owned chunk into `into`; an absent chunk leaves it empty. False
// and the reason in the member when the chunk cannot be read. A chunk kept
// by the sound compressor comes as stored, for the sound decoder to undo.
// Each part read adds the bytes the file keeps it in to the member's.
bool ReadPart(MovieFile& file, const ChunkTable& table, const std::optional<std::uint32_t>& number,
              std::uint32_t tag, std::vector<std::uint8_t>& into, SoundMember& m) {
  // Publishing strips chunks that the owner links still name: absent.
  const ChunkEntry* entry = number ? table.Find(*number) : nullptr;
  if (!entry) return true;
  const std::uint64_t fileBytes = FileBytesOf(table, *entry);
  // A sound decodes to at least about as many bytes as it inflates to: one
  // that would inflate beyond what its stored bytes may make as a sound is
  // refused before anything is inflated.
  if (entry->storage == ChunkStorage::Zlib && !WithinSoundBound(entry->size, fileBytes)) {
    m.problem = "chunk " + std::to_string(*number) + " (" + TagText(tag) + ") claims " +
                std::to_string(entry->size) + " bytes from " + std::to_string(fileBytes) +
                " stored, more than a sound's stored bytes can make";
    return false;
  }
  m.parts.fileBytes = m.parts.fileBytes.value_or(0) + fileBytes;
  std::string reason;
  const bool compressedSound = entry->storage == ChunkStorage::Sound;
  auto data = compressedSound ? ReadStoredChunk(file, table, *number, tag, reason)
                              : ReadChunk(file, table, *number, tag, reason);
  if (!data) {
    m.problem = reason;
    return false;
  }
  into = std::move(*data);
  if (compressedSound) m.parts.shockwaveAudio = true;
  return true;
}

}  // namespace

RifxSound SoundMemberOf(int library, std::uint16_t member, std::string name, std::string linkedPath,
                        std::span<const std::uint8_t> info,
                        const std::function<std::optional<std::uint32_t>(std::uint32_t)>& child) {
  RifxSound s;
  s.library = library;
  s.member = member;
  s.name = std::move(name);
  s.linkedPath = std::move(linkedPath);
  // The flags are the big-endian word in bytes 12 to 15, so info shorter than 16 bytes has none
  // and the sound counts as looping. Flags of 0x00000011 set noLoop, 0x00000001 do not.
  s.noLoop = info.size() >= 16 && (ReadBE32(info, 12) & kNoLoopFlag) != 0;
  s.snd = child(Tag("snd "));
  s.sndH = child(Tag("sndH"));
  s.sndS = child(Tag("sndS"));
  s.cupt = child(Tag("cupt"));
  s.ediM = child(Tag("ediM"));
  return s;
}

RifxSound DamagedSoundMember(int library, std::uint16_t member, std::string problem) {
  RifxSound s;
  s.library = library;
  s.member = member;
  s.problem = std::move(problem);
  return s;
}

MovieSounds ReadCastSounds(const RifxCast& cast, const MovieSource& movie) {
  MovieSounds out;
  out.warnings = cast.warnings;
  // A library whose file was read but whose member list was not: its sounds
  // are lost, not merely elsewhere.
  for (std::size_t i = 0; i < cast.libraries.size() && out.problem.empty(); ++i)
    if (const CastLibrary& lib = cast.libraries[i]; lib.available && !lib.problem.empty())
      out.problem = "cast library " + std::to_string(i + 1) + " (" + lib.name + "): " + lib.problem;
  CastFolder folder(movie);
  int openLibrary = -1;
  std::optional<MovieFile> file;
  for (const RifxSound& s : cast.sounds) {
    SoundMember& m = out.sounds.emplace_back();
    m.library = s.library + 1;
    m.member = s.member;
    m.name = s.name;
    m.loops = !s.noLoop;
    const CastLibrary& lib = cast.libraries[static_cast<std::size_t>(s.library)];
    if (!s.problem.empty()) {
      m.problem = s.problem;
      continue;
    }
    if (s.library != openLibrary) {
      file.emplace(lib.source);
      openLibrary = s.library;
    }
    if (!file->is_open() || !lib.table) {
      m.problem = "the file holding the member cannot be opened";
      continue;
    }
    SoundParts& p = m.parts;
    const ChunkTable& t = *lib.table;
    if (!ReadPart(*file, t, s.snd, Tag("snd "), p.snd, m) ||
        !ReadPart(*file, t, s.sndH, Tag("sndH"), p.header, m) ||
        !ReadPart(*file, t, s.sndS, Tag("sndS"), p.samples, m) ||
        !ReadPart(*file, t, s.cupt, Tag("cupt"), p.cues, m) ||
        !ReadPart(*file, t, s.ediM, Tag("ediM"), p.media, m))
      continue;
    // A member without stored sound whose info names a file is linked.
    if (p.snd.empty() && p.header.empty() && p.media.empty() && !s.linkedPath.empty()) {
      m.linkedPath = s.linkedPath;
      if (const std::optional<std::string> found = folder.Find(s.linkedPath);
          found && SameIgnoringAsciiCase(StoredFileName(*found), StoredFileName(s.linkedPath))) {
        m.linkedFile = *found;
        m.linkedSource = folder.SourceOf(*found);
      }
    }
  }
  return out;
}

std::optional<MovieSounds> ReadRifxSounds(const MovieSource& source, std::string& reason) {
  const std::optional<RifxCast> cast = ReadCast(source, reason);
  if (!cast) return std::nullopt;
  return ReadCastSounds(*cast, source);
}

}  // namespace vexil::rifx
