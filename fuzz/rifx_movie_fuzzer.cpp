// Feeds arbitrary bytes to the Director 4/5 reader, then lists the facts of
// every position and builds and saves the picture of each, as the exporter
// does, once with the movie's own palettes and once with a chosen one; and
// reads its other members.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bmp/save_bitmap.h"
#include "document/viewer_document.h"
#include "fuzz_support.h"
#include "members/member_files.h"
#include "members/rifx_members.h"
#include "rifxmovie/rifx_facts.h"
#include "rifxmovie/rifx_reader.h"
#include "rifxmovie/rifx_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vexil::fuzz::ScratchFile movie(".DIR");
  static const vexil::fuzz::ScratchFile picture(".bmp");
  if (!movie.Write(data, size)) std::abort();  // the fuzzer cannot work without its file
  vexil::ViewerDocument doc;
  doc.FilePath = movie.path();
  vexil::fuzz::NullSink sink;
  if (!vexil::LoadRifxMovie(doc, doc.FilePath, sink)) return 0;
  // The other members of the cast, and the files an export makes of them.
  if (const auto* state = vexil::rifx::StateOf(doc))
    for (const auto& m : vexil::members::ReadRifxMembers(state->cast, std::nullopt).members)
      (void)vexil::members::MemberFiles(m);
  (void)vexil::DescribeRifxBitmaps(doc);
  for (const int n : vexil::fuzz::PositionsToBuild(doc.BitmapCount)) {
    doc.CurIndex = static_cast<std::int16_t>(n);
    for (const bool chosen : {false, true}) {
      doc.Palette = {};
      if (chosen) {
        doc.Palette.kind = vexil::PaletteOverride::Kind::MovieClut;
        doc.Palette.clutId = 1 + n % 4;
      }
      if (vexil::MakeRifxPicture(doc) && doc.PicturePresent())
        vexil::SaveBitmap(doc, picture.path());
    }
  }
  return 0;
}
