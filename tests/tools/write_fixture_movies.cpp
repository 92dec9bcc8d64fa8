// Writes the test movies into a folder, for the checks that run the
// exporter as a program: the seed movies of both kinds, the stored-forms
// movie, the large RIFF movie, a Director 4 and a Director 5 movie of one
// named member each, a Director 10 movie of alpha and media, one of a
// picture beside two empty members, and Director 7 and 11 movies of the
// other member kinds.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fixtures/large_riff_movie.h"
#include "fixtures/member_builder.h"
#include "fixtures/riff_seed_movies.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/seed_movies.h"
#include "fixtures/six_on_movie.h"

namespace {

// Member 1 "Logo" of library "Art" (Director 5; Director 4 has only the
// internal library), registration point (3, 1), 8 bits.
vexil::fixtures::Bytes NamedMemberMovie(bool directorFive) {
  vexil::fixtures::RifxBitmap logo{
      .member = 1, .width = 4, .height = 2, .depth = 8, .regX = 3, .regY = 1, .name = "Logo"};
  logo.bitd = vexil::fixtures::Bytes{0, 1, 2, 3, 4, 5, 6, 7};
  vexil::fixtures::RifxLibrary library{.bitmaps = {logo}};
  if (directorFive) library.name = "Art";
  return vexil::fixtures::BuildRifxMovie({.directorFive = directorFive, .libraries = {library}})
      .bytes;
}

// One picture and two members never drawn (0 x 0, no data).
vexil::fixtures::Bytes EmptyMembersMovie() {
  vexil::fixtures::RifxBitmap drawn{.member = 1, .width = 4, .height = 2, .depth = 8};
  drawn.bitd = vexil::fixtures::Bytes(8, 1);
  vexil::fixtures::RifxLibrary library{.bitmaps = {drawn, {.member = 2}, {.member = 3}}};
  return vexil::fixtures::BuildRifxMovie({.version = 1860, .libraries = {library}}).bytes;
}

// Director 7 (or 11, whose texts are UTF-8): a bitmap, field 2 "Greeting"
// with a style run, a score script, a compiled-only script, a Text Xtra
// member, a shape and, with `damaged`, a field whose run table claims more
// runs than it holds.
vexil::fixtures::Bytes CastMembersMovie(std::uint16_t version, bool damaged) {
  using vexil::fixtures::Bytes;
  vexil::fixtures::RifxBitmap logo{
      .member = 1, .width = 2, .height = 1, .depth = 8, .name = "Logo"};
  logo.bitd = Bytes{1, 2};
  const bool utf8 = version >= 1921;
  vexil::fixtures::RifxLibrary library{.bitmaps = {logo}};
  library.others = {
      {2,
       3,
       {},
       {"", "Greeting"},
       {{"STXT", vexil::fixtures::StxtBytes(utf8 ? "Gr\xC3\xBC\xC3\x9F\x65"
                                                 : "Gr\x9F\xA7"
                                                   "e",
                                            {{0, 0x8001, 1, 14}})}}},
      {3, 11, {0, 1}, {"on exitFrame\r  go the frame\rend", "Hold"}},
      {4, 11, {0, 3}, {"", "Protected"}},
      {5,
       15,
       vexil::fixtures::XtraRecordBytes("text"),
       {"", "About"},
       {{"XMED", vexil::fixtures::XmedTextBytes({"About ", "this movie"}, {"Arial"})}}},
      {6, 8, vexil::fixtures::ShapeRecordBytes(1, 0, 0, 10, 20, 255, 0, 1), {"", "Box"}},
  };
  if (damaged) {
    Bytes runs = vexil::fixtures::StxtBytes("cut", {{0, 0x8001, 0, 9}});
    runs[12 + 3] = 0, runs[12 + 4] = 40;
    library.others.push_back({7, 3, {}, {"", "Broken"}, {{"STXT", runs}}});
  }
  vexil::fixtures::RifxMovieContents contents{
      .version = version, .platform = 1, .libraries = {library}};
  contents.fontMap = vexil::fixtures::RifxFontMap({{0x8001, "Helvetica"}});
  return vexil::fixtures::BuildRifxMovie(contents).bytes;
}

bool Write(const std::filesystem::path& path, const vexil::fixtures::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_fixture_movies DIR\n");
    return 64;
  }
  const std::filesystem::path dir(argv[1]);
  std::filesystem::create_directories(dir);
  bool ok = true;
  for (const auto& movie : vexil::fixtures::MacSeedMovies())
    ok = Write(dir / movie.name, movie.bytes) && ok;
  for (const auto& movie : vexil::fixtures::RiffSeedMovies())
    ok = Write(dir / movie.name, movie.bytes) && ok;
  ok = Write(dir / "FORMS.MMM", vexil::fixtures::BuildStoredFormsMovie()) && ok;
  ok = Write(dir / "LARGE.MMM", vexil::fixtures::BuildLargeRiffMovie()) && ok;
  ok = Write(dir / "NAMED4.DIR", NamedMemberMovie(false)) && ok;
  ok = Write(dir / "NAMED5.DIR", NamedMemberMovie(true)) && ok;
  ok = Write(dir / "ALPHA.DIR", vexil::fixtures::BuildSixOnMovie()) && ok;
  ok = Write(dir / "EMPTY.DIR", EmptyMembersMovie()) && ok;
  ok = Write(dir / "CAST7.DIR", CastMembersMovie(1224, true)) && ok;
  ok = Write(dir / "CAST11.DIR", CastMembersMovie(1921, false)) && ok;
  return ok ? 0 : 1;
}
