#include "container/projector_form.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "container/archive_names.h"
#include "container/projector_map.h"
#include "document/ascii_case.h"
#include "document/byte_order.h"
#include "document/movie_file.h"

namespace vexil {

namespace {

// A projector's tags, each as stored either way round.
constexpr std::array<std::string_view, 5> kTags = {"PJ93", "PJ95", "PJ97", "PJ00", "PJ01"};

bool IsTag(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return false;
  const std::string_view stored(reinterpret_cast<const char*>(bytes.data()), 4);
  const std::string reversed(stored.rbegin(), stored.rend());
  return std::ranges::any_of(
      kTags, [&](std::string_view tag) { return tag == stored || tag == reversed; });
}

// Where the bound files' map that a tag at `at` leads to lies, and how its
// entries count lengths: a little-endian offset on Windows, either order on
// the Macintosh.
struct TaggedMap {
  std::uint64_t offset = 0;
  EntryLength rule = EntryLength::ByContent;
};

std::optional<TaggedMap> MapAfterTag(MovieFile& file, std::uint64_t at, bool eitherOrder) {
  std::array<std::uint8_t, 8> tag{};
  if (!file.Seek(at) || file.Read(tag) != tag.size() || !IsTag(tag)) return std::nullopt;
  const EntryLength rule =
      EntryLengthOfTag(std::string_view(reinterpret_cast<const char*>(tag.data()), 4));
  for (const std::uint64_t offset :
       {std::uint64_t{ReadLE32(tag, 4)}, std::uint64_t{ReadBE32(tag, 4)}}) {
    if (IsProjectorMapAt(file, offset)) return TaggedMap{offset, rule};
    if (!eitherOrder) break;
  }
  return std::nullopt;
}

std::uint64_t Trailer(MovieFile& file) {
  std::array<std::uint8_t, 4> last{};
  const std::uint64_t size = file.Size();
  if (size < 64 || !file.Seek(size - 4) || file.Read(last) != last.size()) return 0;
  return ReadLE32(last, 0);
}

// A dynamic library, such as Director's runtime (Dirapi.dll, Proj.dll) or an
// Xtra lying beside a projector: the characteristics of its PE header mark
// it so. It is never a projector, whatever an ".ini" beside it says.
bool IsLibrary(MovieFile& file) {
  constexpr std::uint64_t kNewHeaderAt = 0x3C;
  constexpr std::uint16_t kDllFlag = 0x2000;
  std::array<std::uint8_t, 4> at{};
  if (!file.Seek(kNewHeaderAt) || file.Read(at) != at.size()) return false;
  std::array<std::uint8_t, 24> pe{};
  if (!file.Seek(ReadLE32(at, 0)) || file.Read(pe) != pe.size()) return false;
  return std::equal(pe.begin(), pe.begin() + 4, "PE\0\0") && (ReadLE16(pe, 22) & kDllFlag) != 0;
}

// Director 3's list: a 16-bit count, five bytes, then for each file its
// size and two Pascal strings, its name and its folder.
struct ListedFile {
  std::string name;
  std::uint64_t size = 0;
};
struct Director3List {
  std::vector<ListedFile> files;
  std::uint64_t end = 0;  // where the first file follows
};

constexpr std::uint16_t kMostListed = 4096;

std::optional<Director3List> ReadDirector3List(MovieFile& file, std::uint64_t at) {
  std::array<std::uint8_t, 7> head{};
  if (!file.Seek(at) || file.Read(head) != head.size()) return std::nullopt;
  const std::uint16_t count = ReadLE16(head, 0);
  if (count == 0 || count > kMostListed) return std::nullopt;
  Director3List list;
  std::uint64_t pos = at + head.size();
  for (std::uint16_t i = 0; i < count; ++i) {
    std::array<std::uint8_t, 5> sizeAndLength{};
    if (!file.Seek(pos) || file.Read(sizeAndLength) != sizeAndLength.size()) return std::nullopt;
    std::string name(sizeAndLength[4], '\0');
    std::array<std::uint8_t, 1> folderLength{};
    if (file.Read(std::span(reinterpret_cast<std::uint8_t*>(name.data()), name.size())) !=
            name.size() ||
        file.Read(folderLength) != 1)
      return std::nullopt;
    if (name.empty() ||
        !std::ranges::all_of(name, [](char c) { return static_cast<std::uint8_t>(c) >= 0x20; }))
      return std::nullopt;
    list.files.push_back({NameAsUtf8(name, ArchiveKind::Iso9660), ReadLE32(sizeAndLength, 0)});
    pos += 5 + name.size() + 1 + folderLength[0];
  }
  list.end = pos;
  if (list.end > file.Size()) return std::nullopt;
  return list;
}

bool StartsRiffMovie(MovieFile& file, std::uint64_t at) {
  std::array<std::uint8_t, 12> head{};
  if (!file.Seek(at) || file.Read(head) != head.size()) return false;
  return std::equal(head.begin(), head.begin() + 4, "RIFF") &&
         std::equal(head.begin() + 8, head.end(), "RMMP");
}

bool MovieName(std::string_view name) {
  const std::string lower = LowerAscii(std::string(name));
  return std::ranges::any_of(std::array<std::string_view, 4>{".dir", ".dxr", ".dcr", ".mmm"},
                             [&](std::string_view ext) { return lower.ends_with(ext); });
}

// Director 3's list at header, where its movies follow it or it names
// movies: the last four bytes of any executable may happen to point at
// bytes that parse as a list.
std::optional<Director3List> Director3At(MovieFile& file, std::uint64_t header) {
  std::optional<Director3List> list = ReadDirector3List(file, header);
  if (list && !StartsRiffMovie(file, list->end) &&
      !std::ranges::any_of(list->files, [](const ListedFile& f) { return MovieName(f.name); }))
    list.reset();
  return list;
}

// The movie files an ".ini" beside a stub projector names: values of its
// "key=value" lines that end as a movie's name does.
std::vector<std::string> IniMovies(const std::filesystem::path& ini) {
  MovieFile file(ini.string(), MovieFile::Mode::Read);
  std::vector<std::uint8_t> bytes(
      static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), 64 * 1024)));
  bytes.resize(file.is_open() ? file.Read(bytes) : 0);
  std::vector<std::string> movies;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  while (!text.empty()) {
    const auto cut = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, cut);
    text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string value(line.substr(equals + 1));
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    if (MovieName(value)) movies.push_back(value);
  }
  return movies;
}

// A file in folder whose name matches, letter case aside.
std::optional<std::filesystem::path> FindBeside(const std::filesystem::path& folder,
                                                std::string_view name) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (SameIgnoringAsciiCase(it->path().filename().string(), name)) return it->path();
  return std::nullopt;
}

// The movies a stub projector plays, from the ".ini" beside it (its own
// name, or "Projector.ini"). Every executable of a searched folder may be
// asked, so the names are tried as written in the usual cases rather than
// by reading the folder.
std::vector<std::string> StubMovies(const MovieSource& source) {
  if (!source.wholeFile()) return {};
  const std::filesystem::path exe(source.path);
  const std::string stem = exe.stem().string();
  for (const std::string& name :
       {stem + ".ini", stem + ".INI", LowerAscii(stem) + ".ini", std::string("Projector.ini"),
        std::string("PROJECTOR.INI"), std::string("projector.ini")}) {
    std::error_code ec;
    const std::filesystem::path ini = exe.parent_path() / name;
    if (!std::filesystem::is_regular_file(ini, ec)) continue;
    std::vector<std::string> movies = IniMovies(ini);
    if (!movies.empty()) return movies;
  }
  return {};
}

std::string Named(const std::string& name, const char* fallback, std::size_t n) {
  const std::string safe = SafeInnerPath(name);
  return safe.empty() ? fallback + std::to_string(n) : safe;
}

// The files a map binds, as files of the container (movies) and others
// (Xtras and whatever else).
Unwrapped BoundFiles(const MovieSource& source, MovieFile& file, const TaggedMap& at) {
  Unwrapped out;
  ProjectorMap map = ReadProjectorMap(file, at.offset, at.rule);
  out.problem = std::move(map.problem);
  out.warning = std::move(map.warning);
  std::size_t n = 0;
  for (const BoundFile& bound : map.files) {
    ++n;
    switch (KindOfBound(bound)) {
      case BoundKind::Movie:
        out.files.push_back(
            {Named(bound.name, "movie-", n), BoundMovieSource(source, bound), std::nullopt});
        break;
      case BoundKind::Cast:
        // Bound in place, as a movie is: its offsets count from the holder.
        out.others.push_back(
            {Named(bound.name, "cast-", n), "cast", BoundMovieSource(source, bound)});
        break;
      case BoundKind::Xtra:
        out.others.push_back({Named(bound.name, "xtra-", n), "Xtra"});
        break;
      case BoundKind::Other:
        out.others.push_back({Named(bound.name, "file-", n), "bound file"});
        break;
    }
  }
  if (out.files.empty() && out.problem.empty()) out.problem = "the projector binds no movie";
  return out;
}

// A projector that binds nothing: the movies it plays, opened where they
// are beside it.
Unwrapped StubFiles(const MovieSource& source, const std::vector<std::string>& movies) {
  Unwrapped out;
  const std::filesystem::path exe(source.path);
  const std::filesystem::path folder = exe.has_parent_path() ? exe.parent_path() : ".";
  std::vector<std::string> missing;
  for (const std::string& movie : movies) {
    // The name may carry the folder it had on the author's disk.
    const std::string name = movie.substr(movie.find_last_of("\\/:") + 1);
    if (const auto found = source.wholeFile() ? FindBeside(folder, name) : std::nullopt)
      out.files.push_back({found->filename().string(), MovieSource(found->string()), std::nullopt});
    else
      missing.push_back("\"" + movie + "\"");
  }
  if (!missing.empty()) {
    std::string list;
    for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
    out.problem = "a projector that binds no movie: it plays " + list + ", which " +
                  (missing.size() == 1 ? "is" : "are") + " not beside it";
  }
  return out;
}

}  // namespace

bool MayBeProjector(std::span<const std::uint8_t> head) {
  if (head.size() >= 2 && head[0] == 'M' && head[1] == 'Z') return true;
  const bool map = head.size() >= 12 && (std::equal(head.begin(), head.begin() + 4, "RIFX") ||
                                         std::equal(head.begin(), head.begin() + 4, "XFIR"));
  return map || IsTag(head);
}

bool ProbeWindowsProjector(std::span<const std::uint8_t> head, const MovieSource& source) {
  if (head.size() < 2 || head[0] != 'M' || head[1] != 'Z') return false;
  MovieFile file(source);
  if (!file.is_open() || IsLibrary(file)) return false;
  const std::uint64_t header = Trailer(file);
  if (header > 0 && header < file.Size()) {
    if (MapAfterTag(file, header, false)) return true;
    if (Director3At(file, header)) return true;
  }
  return header == 0 && !StubMovies(source).empty();
}

Unwrapped UnwrapWindowsProjector(const MovieSource& source) {
  MovieFile file(source);
  if (!file.is_open() || IsLibrary(file)) return {};
  const std::uint64_t header = Trailer(file);
  if (header > 0 && header < file.Size()) {
    if (const auto mapAt = MapAfterTag(file, header, false))
      return BoundFiles(source, file, *mapAt);
    if (const auto list = Director3At(file, header)) {
      // The movies follow the list in its order; where they do not, the
      // projector binds none and plays the files it lists.
      if (!StartsRiffMovie(file, list->end)) {
        std::vector<std::string> names;
        for (const ListedFile& listed : list->files)
          if (MovieName(listed.name)) names.push_back(listed.name);
        return StubFiles(source, names);
      }
      Unwrapped out;
      std::uint64_t at = list->end;
      std::size_t n = 0;
      for (const ListedFile& listed : list->files) {
        ++n;
        if (at + listed.size > file.Size() || !StartsRiffMovie(file, at)) {
          out.problem = "bound file " + std::to_string(n) + " of " +
                        std::to_string(list->files.size()) +
                        " is not where the projector's list puts it";
          break;
        }
        out.files.push_back(
            {Named(listed.name, "movie-", n), SubSource(source, at, listed.size), std::nullopt});
        at += listed.size;
      }
      return out;
    }
  }
  return header == 0 ? StubFiles(source, StubMovies(source)) : Unwrapped{};
}

bool ProbeMacProjector(std::span<const std::uint8_t> head, const MovieSource& source) {
  if (head.size() < 2 || (head[0] == 'M' && head[1] == 'Z') || !MayBeProjector(head)) return false;
  MovieFile file(source);
  return file.is_open() && (IsProjectorMapAt(file, 0) || MapAfterTag(file, 0, true));
}

Unwrapped UnwrapMacProjector(const MovieSource& source) {
  MovieFile file(source);
  // A map at the start has no tag to tell its version by.
  if (file.is_open() && IsProjectorMapAt(file, 0)) return BoundFiles(source, file, {});
  if (const auto mapAt = file.is_open() ? MapAfterTag(file, 0, true) : std::nullopt)
    return BoundFiles(source, file, *mapAt);
  Unwrapped out;
  out.problem = "its map of bound files is missing";
  return out;
}

}  // namespace vexil
