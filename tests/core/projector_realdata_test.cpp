// The real Director 8 and 8.5 projectors of the shared folder through the
// viewer's own open and stepping: the movie each binds, against its
// reference member list and PNGs, and the Macintosh one's data fork also in
// the wrappers it travels in (MacBinary, a zip), made here.
// realdata_projectors_check.py does the same through the exporter.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/reference_pictures.h"
#include "fixtures/archive_builder.h"
#include "fixtures/fake_host.h"
#include "fixtures/mac_wrapper_builder.h"
#include "fixtures/temp_file.h"
#include "fixtures/tool_checks.h"
#include "rifxmovie/rifx_facts.h"
#include "viewer/opening.h"
#include "viewer/stepping.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;

fs::path RealData() {
  return fs::path(VEXIL_SHARED_DIR) / "realdata-d8";
}

// Opens the file as a person does and steps through every picture,
// comparing each with the reference of the projector's bound movie.
void ExpectReferences(const fs::path& file, const std::string& reference) {
  const fs::path expected = RealData() / "expected" / ("projectors_" + reference);
  const std::vector<fixtures::ReferenceMember> rows =
      fixtures::ReadReferenceMembers(expected / "members.tsv");
  ASSERT_FALSE(rows.empty());
  ViewerDocument doc;
  fixtures::FakeHost host;
  CMFileOpen(doc, host, OpenChoice{file.string(), file.filename().string()});
  ASSERT_TRUE(doc.MovieLoaded()) << doc.Reason;
  EXPECT_EQ(doc.Format, MovieFormat::Rifx);
  const std::vector<BitmapFacts> facts = DescribeRifxBitmaps(doc);
  ASSERT_EQ(doc.BitmapCount, static_cast<int>(rows.size()));
  ASSERT_EQ(facts.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("position " + std::to_string(i));
    fixtures::ExpectRowMember(facts[i], rows[i]);
    host.messages.clear();
    WMLButtonDown(doc, host);
    ASSERT_TRUE(host.messages.empty()) << doc.Reason;
    fixtures::ExpectShowsReference(doc, expected / fixtures::ReferencePngName(i), rows[i].alpha);
  }
}

TEST(ProjectorRealFiles, TheBoundMoviesEqualTheirReferencesThroughTheViewer) {
  const fs::path folder = RealData() / "projectors";
  VEXIL_REQUIRE_TOOL(fs::is_directory(folder), folder << " not found");
  for (const char* name : {"MAY12.EXE", "ArcadeKiosk-Projector"}) {
    SCOPED_TRACE(name);
    ExpectReferences(folder / name, name);
  }
}

TEST(ProjectorRealFiles, TheMacintoshDataForkOpensInItsWrappers) {
  const fs::path fork = RealData() / "projectors" / "ArcadeKiosk-Projector";
  VEXIL_REQUIRE_TOOL(fs::exists(fork), fork << " not found");
  const Bytes data = fixtures::ReadBytes(fork);
  const fixtures::TempFile binary(fixtures::MacBinary({.name = "Arcade Kiosk",
                                                       .data = data,
                                                       .resource = {},
                                                       .type = "APPL",
                                                       .creator = "MD00"}),
                                  "Arcade Kiosk.bin");
  const fixtures::TempFile zip(fixtures::BuildZip({{"Kiosk/Arcade Kiosk", data}}), "kiosk.zip");
  for (const fixtures::TempFile* file : {&binary, &zip}) {
    SCOPED_TRACE(file->path());
    ExpectReferences(file->path(), "ArcadeKiosk-Projector");
  }
}

}  // namespace
}  // namespace vexil
