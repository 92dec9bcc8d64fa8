// Feeds arbitrary bytes to the RIFF reader, then asks for the cast values and
// the picture of every position, as stepping would, and saves each picture
// that comes out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bmp/save_bitmap.h"
#include "document/viewer_document.h"
#include "fuzz_support.h"
#include "macmovie/cast_records.h"
#include "members/member_files.h"
#include "members/resource_members.h"
#include "riffmovie/mmm_picture.h"
#include "riffmovie/riff_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vexil::fuzz::ScratchFile movie(".MMM");
  static const vexil::fuzz::ScratchFile picture(".bmp");
  if (!movie.Write(data, size)) std::abort();  // the fuzzer cannot work without its file
  vexil::ViewerDocument doc;
  doc.FilePath = movie.path();
  doc.FileTitle = doc.FilePath.substr(doc.FilePath.rfind('/') + 1);
  doc.FileExt = "MMM";
  vexil::fuzz::NullSink sink;
  vexil::LoadMMMFile(doc, doc.FilePath, sink);
  // The other members of the movie, and the files an export makes of them.
  std::string reason;
  if (const auto list = vexil::members::ReadRmmpMembers(doc.FilePath, std::nullopt, reason))
    for (const auto& m : list->members) (void)vexil::members::MemberFiles(m);
  // The first positions, the end position and whatever a failed load left in
  // the counts. Each position walks the cast data anew, so a movie of
  // thousands of bitmaps would spend the run on walks that repeat one path.
  for (const int n : vexil::fuzz::PositionsToBuild(doc.BitmapCount)) {
    doc.CurIndex = static_cast<std::int16_t>(n);
    vexil::GetCastInfo(doc, doc.CurIndex);
    vexil::MakeMMMPicture(doc, doc.FilePath);
    if (doc.PicturePresent()) vexil::SaveBitmap(doc, picture.path());
  }
  return 0;
}
