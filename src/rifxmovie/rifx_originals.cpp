/*
 * Finds the member at a position, reads its media chunk from its library's file and hands the
 * bytes over unchanged when they are an image. The reason stays empty when there is simply nothing
 * kept, and is filled when the file or the chunk cannot be read.
 */
#include "rifxmovie/rifx_originals.h"

#include "rifxmovie/rifx_state.h"

namespace vexil {

std::optional<KeptFile> KeptFileOf(const ViewerDocument& doc, int position, std::string& reason) {
  reason.clear();
  const rifx::RifxState* state = rifx::StateOf(doc);
  if (!state || position < 0 || static_cast<std::size_t>(position) >= state->cast.bitmaps.size())
    return std::nullopt;
  const rifx::BitmapMember& m = state->cast.bitmaps[static_cast<std::size_t>(position)];
  if (!m.mediaChunk) return std::nullopt;
  const rifx::CastLibrary& lib = state->cast.libraries[static_cast<std::size_t>(m.library)];
  MovieFile file(lib.source);
  if (!file.is_open()) {
    reason = "the file holding the member cannot be opened";
    return std::nullopt;
  }
  auto media = rifx::ReadChunk(file, *lib.table, *m.mediaChunk, rifx::Tag("ediM"), reason);
  if (!media) return std::nullopt;
  KeptFile kept;
  kept.kind = rifx::SniffMedia(*media);
  // Sounds and other media are no picture's original.
  if (rifx::MediaExtension(kept.kind).empty()) return std::nullopt;
  // Moved only after the kind has been told from these bytes.
  kept.bytes = std::move(*media);
  return kept;
}

}  // namespace vexil
