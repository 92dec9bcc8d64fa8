/*
 * Gathers the sound chunks of a RIFF movie into one list ordered by resource ID. RiffWalker moves
 * from chunk to chunk while the same open file supplies the data, so each chunk is read between
 * Find and Leave. A chunk that cannot be used still yields a member carrying its problem, whereas
 * a walk that stops early marks the whole list.
 */
#include "riffmovie/mmm_sounds.h"

#include <algorithm>
#include <vector>

#include "document/block.h"
#include "document/byte_order.h"
#include "document/movie_file.h"
#include "macmovie/mac_sounds.h"
#include "riffmovie/riff_walker.h"

namespace vexil {

std::optional<MovieSounds> ReadMmmSounds(const MovieSource& source, std::string& reason) {
  MovieFile file(source);
  if (!file.is_open()) {
    reason = "the movie cannot be opened";
    return std::nullopt;
  }
  RiffWalker walker(file);
  if (!walker.Enter(FourCC("RMMP"))) {
    reason = "not a RIFF movie";
    return std::nullopt;
  }
  std::vector<std::pair<std::uint32_t, SoundMember>> found;
  while (const std::optional<RiffChunkHeader> chunk = walker.Find(FourCC("snd "))) {
    SoundMember m;
    std::uint32_t id = 0;
    // Find returns only headers lying wholly before end(), so the subtraction cannot wrap. The
    // test must precede the buffer, which is sized from the stored length.
    if (chunk->size > kBlockCeiling || chunk->size > walker.end() - chunk->dataOffset) {
      m.problem = "the snd chunk at byte " + std::to_string(chunk->headerOffset()) +
                  " runs past the end of the file";
    } else {
      std::vector<std::uint8_t> data(chunk->size);
      if (file.Read(data) != data.size()) {
        m.problem = "the snd chunk cannot be read";
      } else {
        id = ReadLE32(data, 0);
        const std::size_t nameLength = ByteAt(data, 4);
        // A 3-byte name ends at 8 and the record starts there; a 4-byte name ends at 9 and the
        // record starts at 10.
        const std::size_t recordAt = (5 + nameLength + 1) & ~std::size_t{1};
        if (data.size() < recordAt) {
          m.problem = "the snd chunk ends in its name";
        } else {
          m.name.assign(data.begin() + 5,
                        data.begin() + 5 + static_cast<std::ptrdiff_t>(nameLength));
          m.parts.snd.assign(data.begin() + static_cast<std::ptrdiff_t>(recordAt), data.end());
        }
      }
    }
    m.member = static_cast<std::uint16_t>(id > kSoundCastIdOffset ? id - kSoundCastIdOffset : id);
    found.emplace_back(id, std::move(m));
    if (!walker.Leave(*chunk)) break;
  }
  MovieSounds out;
  // Sound chunks past where the walk stopped are lost: a fault of the list.
  if (const std::string why = walker.StopReason(); !why.empty())
    out.problem = "the walk through its chunks stopped: " + why;
  // Members sharing an ID keep their file order; those whose ID was not read have 0 and sort to
  // the front.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [id, m] : found) out.sounds.push_back(std::move(m));
  return out;
}

}  // namespace vexil
