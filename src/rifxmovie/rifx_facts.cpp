#include "rifxmovie/rifx_facts.h"

#include "rifxmovie/rifx_palette.h"
#include "rifxmovie/rifx_picture.h"
#include "rifxmovie/rifx_state.h"

namespace vexil {

std::vector<BitmapFacts> DescribeRifxBitmaps(const ViewerDocument& doc) {
  std::vector<BitmapFacts> out;
  const rifx::RifxState* state = rifx::StateOf(doc);
  if (!state) return out;
  const rifx::RifxCast& cast = state->cast;
  for (std::size_t i = 0; i < cast.bitmaps.size(); ++i) {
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
    f.clutId = m.namesPalette ? m.palette : cast.config.moviePalette;
    std::string reason;
    if (const auto colours = rifx::ChosenPaletteOf(cast, m, doc.Palette, reason)) {
      f.palette = colours->description + (colours->verified ? "" : " (unverified)");
    } else {
      f.palette = "missing";
    }
    f.decoder = rifx::EncodingName(m, m.storedBytes);
    f.problem = rifx::RecordProblem(m);
    if (f.problem.empty() && !reason.empty()) f.problem = reason;
    f.castLibrary = m.library + 1;
    f.castLibraryName = lib.name;
    f.memberName = m.name;
    f.regX = static_cast<std::int16_t>(m.regX - m.left);
    f.regY = static_cast<std::int16_t>(m.regY - m.top);
    f.linkedPath = m.linkedPath;
    f.chunk = m.bitdChunk;
    out.push_back(std::move(f));
  }
  return out;
}

std::vector<std::string> RifxLoadWarnings(const ViewerDocument& doc) {
  const rifx::RifxState* state = rifx::StateOf(doc);
  return state ? state->cast.warnings : std::vector<std::string>{};
}

}  // namespace vexil
