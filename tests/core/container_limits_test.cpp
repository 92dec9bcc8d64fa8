// Hostile and runaway containers: damaged or lying archives, names that try
// to climb out, archives nested too deep or too many times over, and
// containers that hold themselves. Each ends with a clear problem.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stop_token>

#include "container/archive_forms.h"
#include "container/find_movies.h"
#include "core/viewer_movies.h"
#include "document/movie_file.h"
#include "fixtures/archive_builder.h"
#include "fixtures/movie_pictures.h"
#include "fixtures/temp_file.h"
#include "fixtures/tool_checks.h"

namespace vexil {
namespace {

using fixtures::ArchiveFile;
using fixtures::BuildZip;
using fixtures::Bytes;
using fixtures::InnerPaths;
using fixtures::MovieBytes;
using fixtures::MovieKind;

const Bytes kMovie = MovieBytes(MovieKind::Riff, 1);

MovieSource InMemory(const Bytes& bytes) {
  return MovieSource::Memory(std::make_shared<const std::vector<std::uint8_t>>(bytes));
}

void PutLE32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::size_t Find(const Bytes& bytes, std::string_view what) {
  const auto at = std::search(bytes.begin(), bytes.end(), what.begin(), what.end());
  return at == bytes.end() ? std::string::npos : static_cast<std::size_t>(at - bytes.begin());
}

// A change to the zip's first entry, in its local and its central header.
struct Patch {
  std::size_t local;    // offset in the local header, or npos
  std::size_t central;  // offset in the central header
  std::uint32_t value;
  bool flag;  // a 16-bit flag word is or-ed in instead
};

Bytes Patched(Bytes zip, const Patch& patch) {
  const std::size_t local = Find(zip, std::string_view("PK\3\4", 4));
  const std::size_t central = Find(zip, std::string_view("PK\1\2", 4));
  for (const std::size_t at :
       {local == std::string::npos || patch.local == std::string::npos ? std::string::npos
                                                                       : local + patch.local,
        central + patch.central}) {
    if (at == std::string::npos) continue;
    if (patch.flag)
      zip[at] |= static_cast<std::uint8_t>(patch.value);
    else
      PutLE32(zip, at, patch.value);
  }
  return zip;
}

bool OneLineEach(const std::vector<std::string>& problems) {
  for (const std::string& p : problems)
    if (p.empty() || p.find('\n') != std::string::npos) return false;
  return true;
}

TEST(HostileArchives, EndWithAClearProblem) {
  const Bytes stored = BuildZip({{"a/Intro.MMM", kMovie}}, fixtures::ZipMethod::Stored);
  const Bytes deflated = BuildZip({{"a/Intro.MMM", Bytes(4000, 0x41)}});
  const Bytes two = BuildZip({{"one.MMM", kMovie}, {"two.MMM", kMovie}});
  struct Row {
    const char* what;
    Bytes zip;
    const char* problem;  // a part of the one problem expected
  };
  const Row rows[] = {
      {"declares more than any block", Patched(stored, {22, 24, 0x7FFFFFF0, false}),
       "zip: 1 entry declares more bytes than the archive can justify"},
      {"declares far more than its archive", Patched(stored, {22, 24, 50'000'000, false}),
       "zip: 1 entry declares more bytes than the archive can justify"},
      {"decodes to more than it declares", Patched(deflated, {22, 24, 10, false}),
       "zip: ZIP uncompressed data is wrong size"},
      {"encrypted", Patched(stored, {6, 8, 1, true}), "zip: 1 entry is encrypted"},
      {"cut in its directory",
       Bytes(two.begin(), two.begin() + static_cast<long>(two.size() * 2 / 3)),
       "zip: the archive is cut short: its directory is missing"},
      {"cut in an entry", Bytes(two.begin(), two.begin() + static_cast<long>(two.size() / 2)),
       "zip: the archive is cut short: its directory is missing"},
      {"nothing after its signature", Bytes{'P', 'K', 3, 4, 0, 0, 0}, "zip: "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const FoundMovies found = FindMovies(InMemory(row.zip), ContainerForms());
    EXPECT_TRUE(found.container);
    ASSERT_FALSE(found.problems.empty());
    EXPECT_TRUE(OneLineEach(found.problems));
    EXPECT_NE(found.problems[0].find(row.problem), std::string::npos) << found.problems[0];
    // Whatever was found is a movie that opens whole.
    for (const FoundMovie& movie : found.movies)
      EXPECT_EQ(fixtures::PicturesOf(movie.source, movie.format).size(), 1u);
  }
}

// A streamed zip cut before its directory: its entries' sizes are known
// only by decoding them, and its movies still open whole.
TEST(HostileArchives, StreamedZipWithoutItsDirectory) {
  const Bytes zip =
      BuildZip({{"one.MMM", kMovie}, {"two.MMM", kMovie}}, fixtures::ZipMethod::Streamed);
  const std::size_t directory = Find(zip, std::string_view("PK\1\2", 4));
  ASSERT_NE(directory, std::string::npos);
  const Bytes cut(zip.begin(), zip.begin() + static_cast<long>(directory));
  const FoundMovies found = FindMovies(InMemory(cut), ContainerForms());
  EXPECT_EQ(found.problems,
            std::vector<std::string>{"zip: the archive is cut short: its directory is missing"});
  EXPECT_EQ(InnerPaths(found), (std::vector<std::string>{"one.MMM", "two.MMM"}));
  for (const FoundMovie& movie : found.movies) {
    EXPECT_EQ(SourceSize(movie.source), kMovie.size());
    EXPECT_EQ(fixtures::PicturesOf(movie.source, movie.format),
              fixtures::PicturesOf(InMemory(kMovie), MovieFormat::Riff));
  }
}

// Entries whose size only their data tells are measured by decoding them,
// all together no more than one entry may decode to: the second of two
// large ones is left unmeasured, and a small one after it still opens.
TEST(HostileArchives, EntriesOfUnknownSizeShareOneDecodingBudget) {
  const std::uint64_t large = kBlockCeiling / 20 * 11;  // two are more than one may be
  const Bytes zip = BuildZip({{"a.bin", {}, large}, {"b.bin", {}, large}, {"c.MMM", kMovie}},
                             fixtures::ZipMethod::Streamed);
  const std::size_t directory = Find(zip, std::string_view("PK\1\2", 4));
  ASSERT_NE(directory, std::string::npos);
  const Bytes cut(zip.begin(), zip.begin() + static_cast<long>(directory));
  const FoundMovies found = FindMovies(InMemory(cut), ContainerForms());
  EXPECT_EQ(InnerPaths(found), std::vector<std::string>{"c.MMM"});
  const auto unmeasured = std::ranges::find_if(found.problems, [](const std::string& p) {
    return p.find("1 entry of unknown size could not be read") != std::string::npos;
  });
  EXPECT_NE(unmeasured, found.problems.end()) << ::testing::PrintToString(found.problems);
}

TEST(HostileArchives, EmptyZipIsAnEmptyContainer) {
  const Bytes empty = BuildZip({});
  ASSERT_EQ(empty.size(), 22u);  // the end record alone
  const FoundMovies found = FindMovies(InMemory(empty), ContainerForms());
  EXPECT_TRUE(found.container);
  EXPECT_EQ(found.problems, std::vector<std::string>{});
  EXPECT_TRUE(found.movies.empty());
}

// Names are only names: one that climbs out or starts at the root is shown
// inside the archive, and its movie still opens.
TEST(HostileArchives, NamesThatClimbOutStayInside) {
  const Bytes zip =
      BuildZip({{"../../up.MMM", kMovie}, {"/root/abs.MMM", kMovie}, {"a/./../b.MMM", kMovie}});
  const FoundMovies found = FindMovies(InMemory(zip), ContainerForms());
  EXPECT_EQ(InnerPaths(found),
            (std::vector<std::string>{"__/__/up.MMM", "root/abs.MMM", "a/__/b.MMM"}));
  for (const FoundMovie& movie : found.movies)
    EXPECT_EQ(fixtures::PicturesOf(movie.source, movie.format).size(), 1u);
}

// An ISO 9660 file stores its bytes as they are: one whose directory record
// claims more than the image holds is refused, never allocated.
TEST(HostileArchives, IsoFileLargerThanItsImage) {
  std::optional<Bytes> iso = fixtures::BuildIso({{"INTRO.MMM", kMovie}}, "");
  VEXIL_REQUIRE_TOOL(iso, "genisoimage is not installed");
  const std::size_t name = Find(*iso, "INTRO.MMM;1");
  ASSERT_NE(name, std::string::npos);
  const std::size_t record = name - 33;
  PutLE32(*iso, record + 10, 0x08000000);
  for (int i = 0; i < 4; ++i)  // the big-endian copy
    (*iso)[record + 14 + i] = static_cast<std::uint8_t>(0x08000000u >> (24 - 8 * i));
  const FoundMovies found = FindMovies(InMemory(*iso), ContainerForms());
  EXPECT_TRUE(found.movies.empty());
  ASSERT_FALSE(found.problems.empty());
  EXPECT_TRUE(OneLineEach(found.problems));
  EXPECT_TRUE(found.problems[0].starts_with("ISO 9660: ")) << found.problems[0];
}

Bytes Nested(int levels) {
  Bytes bytes = kMovie;
  std::string name = "Intro.MMM";
  for (int n = 0; n < levels; ++n) {
    bytes = BuildZip({{name, bytes}});
    name = "level" + std::to_string(levels - n) + ".zip";
  }
  return bytes;
}

TEST(NestingLimits, ArchivesNestedTooDeepStop) {
  const FoundMovies deepest = FindMovies(InMemory(Nested(kMaxNesting)), ContainerForms());
  ASSERT_EQ(deepest.movies.size(), 1u);
  EXPECT_EQ(deepest.movies[0].innerPath, "level2.zip/level3.zip/level4.zip/Intro.MMM");
  EXPECT_EQ(deepest.movies[0].wrappers, std::vector<std::string>(kMaxNesting, "zip"));
  EXPECT_EQ(deepest.problems, std::vector<std::string>{});

  const FoundMovies tooDeep = FindMovies(InMemory(Nested(kMaxNesting + 1)), ContainerForms());
  EXPECT_TRUE(tooDeep.movies.empty());
  EXPECT_EQ(tooDeep.problems, std::vector<std::string>{"zip nested too deeply"});
}

// A zip of zips, each many times over: the search's budget stops it, and it
// says so once.
TEST(NestingLimits, TheWholeSearchHasABudget) {
  std::vector<ArchiveFile> movies;
  for (int n = 0; n < 6; ++n) movies.push_back({"m" + std::to_string(n) + ".MMM", kMovie});
  const Bytes inner = BuildZip(movies);
  std::vector<ArchiveFile> copies;
  for (int n = 0; n < 6; ++n) copies.push_back({"copy" + std::to_string(n) + ".zip", inner});
  const Bytes bomb = BuildZip(copies);

  const FoundMovies whole = FindMovies(InMemory(bomb), ContainerForms());
  EXPECT_EQ(whole.movies.size(), 36u);
  EXPECT_EQ(whole.problems, std::vector<std::string>{});

  struct Row {
    const char* what;
    SearchLimits limits;
    std::string problem;
  };
  const Row rows[] = {
      {"files",
       {kMaxNesting, 20, SearchLimits{}.decodedBytes},
       "the search stopped after 20 files"},
      {"bytes",
       {kMaxNesting, SearchLimits{}.files, 3 * inner.size()},
       "the search stopped: its files decode to more than " + std::to_string(3 * inner.size()) +
           " bytes"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const FoundMovies found = FindMovies(InMemory(bomb), ContainerForms(), row.limits);
    EXPECT_LT(found.movies.size(), 36u);
    EXPECT_EQ(found.problems, std::vector<std::string>{row.problem});
  }
}

// Forms that hand back their own bytes, as themselves or as a copy: a
// quine archive does the same.
Unwrapped Itself(const MovieSource& source) {
  return {{{"again", source, {}}}, {}};
}
Unwrapped CopyOfItself(const MovieSource& source) {
  MovieFile file(source);
  Bytes bytes(static_cast<std::size_t>(file.Size()));
  bytes.resize(file.Read(bytes));
  return {{{"again", InMemory(bytes), {}}}, {}};
}
bool StartsWithEcho(std::span<const std::uint8_t> head, const MovieSource&) {
  return head.size() >= 4 && std::memcmp(head.data(), "ECHO", 4) == 0;
}

TEST(NestingLimits, AContainerThatHoldsItselfIsNotEnteredAgain) {
  const Bytes echo{'E', 'C', 'H', 'O', 1, 2, 3};
  for (const auto unwrap : {&Itself, &CopyOfItself}) {
    const ContainerForm forms[] = {{"Echo", &StartsWithEcho, unwrap}};
    const FoundMovies found = FindMovies(InMemory(echo), forms);
    EXPECT_TRUE(found.movies.empty());
    EXPECT_EQ(found.problems, std::vector<std::string>{"Echo holds itself; not opened again"});
  }
}

// An outer form of twenty small containers, each of which decodes one file
// of a thousand bytes made anew at each unwrap: every one of those files
// counts against the budget, even where one freed leaves its memory to the
// next.
class ThousandBytes : public LazyBytes {
 public:
  SharedBytes Load() const override { return std::make_shared<const Bytes>(1000, 0x55); }
  std::uint64_t size() const override { return 1000; }
};
bool StartsWith(std::span<const std::uint8_t> head, const char* magic) {
  return head.size() >= 4 && std::memcmp(head.data(), magic, 4) == 0;
}
Unwrapped TwentyInner(const MovieSource&) {
  Unwrapped unwrapped;
  for (std::uint8_t n = 0; n < 20; ++n)
    unwrapped.files.push_back({"inner" + std::to_string(n), InMemory({'I', 'N', 'N', 'R', n}), {}});
  return unwrapped;
}
Unwrapped OneDecoded(const MovieSource&) {
  return {{{"file", MovieSource::Lazy(std::make_shared<ThousandBytes>()), {}}}, {}};
}

TEST(NestingLimits, TheBudgetCountsEveryDecodedFile) {
  const ContainerForm forms[] = {
      {"Outer", [](auto head, const MovieSource&) { return StartsWith(head, "OUTR"); },
       &TwentyInner},
      {"Inner", [](auto head, const MovieSource&) { return StartsWith(head, "INNR"); },
       &OneDecoded}};
  const std::uint64_t budget = 20 * 5 + 3 * 1000;
  const FoundMovies found = FindMovies(InMemory({'O', 'U', 'T', 'R'}), forms,
                                       {kMaxNesting, SearchLimits{}.files, budget});
  EXPECT_EQ(found.problems,
            std::vector<std::string>{"the search stopped: its files decode to more than " +
                                     std::to_string(budget) + " bytes"});
}

}  // namespace
}  // namespace vexil

namespace vexil {
namespace {

// A stop request reaches the walk inside a container: it ends at the next
// file, not after the container's last.
TEST(NestingLimits, AStopRequestEndsTheWalkAtTheNextFile) {
  static std::stop_source stop;
  stop = std::stop_source();
  static int probed = 0;
  probed = 0;
  const ContainerForm forms[] = {
      {"Outer", [](auto head, const MovieSource&) { return StartsWith(head, "OUTR"); },
       [](const MovieSource&) {
         Unwrapped out;
         for (int n = 0; n < 1000; ++n)
           out.files.push_back({"inner" + std::to_string(n), InMemory({'I', 'N', 'N', 'R'}), {}});
         return out;
       }},
      {"Inner",
       [](auto head, const MovieSource&) {
         // The first file inside asks the search to stop, as a signal would.
         if (StartsWith(head, "INNR") && ++probed == 1) stop.request_stop();
         return false;
       },
       [](const MovieSource&) { return Unwrapped{}; }}};
  const FoundMovies found = FindMovies(InMemory({'O', 'U', 'T', 'R'}), forms, {}, stop.get_token());
  EXPECT_EQ(probed, 1);
  EXPECT_EQ(found.problems, std::vector<std::string>{"the search was stopped"});
}

// Memory running out anywhere in the walk is a problem of the file, never
// an exception out of the search.
TEST(NestingLimits, RunningOutOfMemoryIsTheFilesProblem) {
  const ContainerForm forms[] = {
      {"Greedy", [](auto head, const MovieSource&) { return StartsWith(head, "GRDY"); },
       [](const MovieSource&) -> Unwrapped { throw std::bad_alloc(); }}};
  const FoundMovies found = FindMovies(InMemory({'G', 'R', 'D', 'Y'}), forms);
  EXPECT_TRUE(found.movies.empty());
  EXPECT_EQ(found.problems, std::vector<std::string>{"not enough memory to look inside it"});
}

}  // namespace
}  // namespace vexil
