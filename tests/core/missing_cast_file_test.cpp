// An external cast file that is not beside its movie: its members are lost,
// and the export says which library, which file and where it looked, and
// ends with status 1; a library that holds no member loses nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "export/export_movie.h"
#include "export/export_plan.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

using fixtures::Bytes;
using fixtures::RifxBitmap;
using fixtures::RifxLibrary;

RifxBitmap Drawn(std::uint16_t member) {
  return {.member = member, .width = 4, .height = 2, .bitd = Bytes(8, 3)};
}

TEST(MissingCastFiles, LoseTheirMembersAloudUnlessTheLibraryHoldsNone) {
  struct Case {
    const char* name;
    RifxLibrary external;
    int status;
    bool told;  // the loss is one of the movie's notices
  };
  const Case cases[] = {
      {"members lost",
       {.name = "Art", .path = "C:\\GAME\\ART.CST", .bitmaps = {Drawn(1), Drawn(2)}},
       1,
       true},
      {"a library of no member",
       {.name = "Spare", .path = "C:\\GAME\\SPARE.CST", .firstMember = 1, .lastMember = 0},
       0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fixtures::BuiltRifx built = fixtures::BuildRifxMovie(
        {.directorFive = true, .libraries = {RifxLibrary{.bitmaps = {Drawn(1)}}, c.external}});
    const fixtures::TempDir dir, out;
    const std::filesystem::path movie = dir.path() / "MOVIE.DIR";
    std::ofstream(movie, std::ios::binary)
        .write(reinterpret_cast<const char*>(built.bytes.data()),
               static_cast<std::streamsize>(built.bytes.size()));
    ExportOptions options;
    options.outputDir = out.path();
    const ExportPlan plan = PlanExport({movie.string()}, options);
    const MovieResult result = ExportMovie(plan.movies.at(0), options, {}, {});
    ExportSummary summary;
    AddToSummary(summary, result);
    EXPECT_EQ(ExitStatusOf(summary), c.status);
    EXPECT_EQ(summary.picturesWritten, 1);
    const std::string said =
        "the members of cast library 2 (Art) are not read: external cast library "
        "C:\\GAME\\ART.CST is not beside the movie (looked for ART.CST, ART.cxt, ART.cct or "
        "ART.CST.cst in " +
        dir.path().string() + ")";
    EXPECT_EQ(std::ranges::count(result.notices, said), c.told ? 1 : 0)
        << (result.notices.empty() ? std::string("no notice") : result.notices.front());
  }
}

}  // namespace
}  // namespace vexil
