// Feeds arbitrary bytes to the resource-fork reader and then asks for the
// cast values and the picture of every position, as stepping would, and
// the fork's other members.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "document/viewer_document.h"
#include "fuzz_support.h"
#include "macmovie/cast_records.h"
#include "macmovie/dib_picture.h"
#include "macmovie/resource_index.h"
#include "members/member_files.h"
#include "members/resource_members.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vexil::fuzz::ScratchFile movie(".vwm");
  if (!movie.Write(data, size)) std::abort();  // the fuzzer cannot work without its file
  vexil::ViewerDocument doc;
  doc.FilePath = movie.path();
  doc.FileTitle = doc.FilePath.substr(doc.FilePath.rfind('/') + 1);
  doc.FileExt = "vwm";
  vexil::fuzz::NullSink sink;
  vexil::LoadResFile(doc, doc.FilePath, sink);
  // The other members of the fork, and the files an export makes of them.
  std::string reason;
  if (const auto list = vexil::members::ReadResourceForkMembers(doc.FilePath, std::nullopt, reason))
    for (const auto& m : list->members) (void)vexil::members::MemberFiles(m);
  // The first positions, the end position and whatever a failed load left in
  // the counts. Each position walks the cast data anew, so a movie of
  // thousands of bitmaps would spend the run on walks that repeat one path.
  for (const int n : vexil::fuzz::PositionsToBuild(doc.BitmapCount)) {
    doc.CurIndex = static_cast<std::int16_t>(n);
    vexil::GetCastInfo(doc, doc.CurIndex);
    vexil::MakeDIBPicture(doc, doc.FilePath, sink);
  }
  return 0;
}
