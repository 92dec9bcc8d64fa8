#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_options.h"
#include "diagnostics.h"
#include "export/export_plan.h"
#include "export/member_export.h"
#include "export/movie_reasons.h"
#include "export/open_planned.h"
#include "member_listing.h"
#include "palettes/chosen_palette.h"
#include "viewer/bitmap_listing.h"
#include "viewer/movie_reader.h"
#include "viewer/movie_sounds.h"

namespace vexil::cli {

namespace {

// The table has thousands of cells on a disc: they are formatted here by
// hand, as snprintf would ("%*ld", "%-*s"), for a fraction of its cost.
void Pad(std::string& line, std::size_t used, int width) {
  if (used < static_cast<std::size_t>(width))
    line.append(static_cast<std::size_t>(width) - used, ' ');
}

void Right(std::string& line, int width, long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto used = static_cast<std::size_t>(end - digits);
  Pad(line, used, width);
  line.append(digits, used);
}

void Right(std::string& line, int width, std::string_view text) {
  Pad(line, text.size(), width);
  line += text;
}

// Up to the first NUL, as "%s" reads a C string.
void Left(std::string& line, int width, const std::string& text) {
  const std::string_view cut(text.c_str());
  line += cut;
  Pad(line, cut.size(), width);
}

// A number column, or "-" when there is no value.
void Column(std::string& line, int width, const long* value) {
  line += ' ';
  if (value)
    Right(line, width, *value);
  else
    Right(line, width, "-");
}

// A text column, cut where the cell of 128 bytes it had cut it.
void Text(std::string& line, int width, const std::string& text) {
  constexpr std::size_t kCell = 127;
  const std::size_t start = line.size();
  line += ' ';
  Left(line, width, text);
  if (line.size() - start > kCell) line.resize(start + kCell);
}

void PrintLine(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  std::puts(line.c_str());
}

// The seed's columns first, as scripts read them; stored bytes, decoder,
// palette and any problem to their right.
void PrintTable(const std::vector<BitmapFacts>& facts) {
  char head[160];
  std::snprintf(head, sizeof head, "%4s %6s %10s %6s %6s %8s %5s %5s %8s %-18s %-20s %s", "pos",
                "id", "offset", "width", "height", "rowbytes", "depth", "clut", "stored", "decoder",
                "palette", "problem");
  PrintLine(head);
  // Director 4 and 5 members are named and placed in cast libraries: a second
  // table gives what only they have.
  const bool members = !facts.empty() && facts.front().castLibrary.has_value();
  for (const BitmapFacts& f : facts) {
    std::string line;
    line.reserve(160);
    Right(line, 4, f.position);
    const long id = f.id, offset = static_cast<long>(f.offset),
               stored = static_cast<long>(f.storedBytes);
    const bool indexed = f.problem != "the bitmap index has no entry for this position";
    Column(line, 6, indexed ? &id : nullptr);
    Column(line, 10, indexed ? &offset : nullptr);
    const long cast[] = {f.width, f.height, f.rowBytes, f.depth, f.clutId};
    const int widths[] = {6, 6, 8, 5, 5};
    for (int k = 0; k < 5; ++k) Column(line, widths[k], f.hasCastRecord ? &cast[k] : nullptr);
    Column(line, 8, indexed ? &stored : nullptr);
    Text(line, 18, f.decoder.empty() ? "-" : f.decoder);
    Text(line, 20, f.palette.empty() ? "-" : f.palette);
    line += " " + Printable(f.problem);
    PrintLine(line);
  }
  if (!members) return;
  std::printf("\n");
  std::snprintf(head, sizeof head, "%4s %4s %6s %6s %6s %6s  %-20s %s", "pos", "lib", "member",
                "regx", "regy", "chunk", "library", "name");
  PrintLine(head);
  for (const BitmapFacts& f : facts) {
    std::string text;
    text.reserve(160);
    Right(text, 4, f.position);
    const long numbers[] = {f.castLibrary.value_or(0), f.id, f.regX, f.regY};
    const int widths[] = {4, 6, 6, 6};
    for (int k = 0; k < 4; ++k) {
      text += ' ';
      Right(text, widths[k], numbers[k]);
    }
    text += ' ';
    Right(text, 6, f.chunk ? std::to_string(*f.chunk) : std::string("-"));
    text += "  ";
    Text(text, 20, f.castLibraryName.empty() ? "-" : Printable(f.castLibraryName));
    text += " " + Printable(f.memberName);
    if (!f.linkedPath.empty()) text += "  (linked: " + Printable(f.linkedPath) + ")";
    PrintLine(text);
  }
  // Director 6 and later: palettes by reference, alpha, and where the pixels
  // come from.
  if (facts.front().pixels.empty()) return;
  std::printf("\n");
  std::snprintf(head, sizeof head, "%4s %-16s %-6s %-12s %s", "pos", "paletteref", "alpha",
                "pixels", "original");
  PrintLine(head);
  for (const BitmapFacts& f : facts) {
    // Cut where the line of 160 bytes it had cut it.
    std::string line;
    line.reserve(160);
    Right(line, 4, f.position);
    line += ' ';
    Left(line, 16, f.paletteRef.empty() ? "-" : f.paletteRef);
    line += ' ';
    Left(line, 6, f.alpha);
    line += ' ';
    Left(line, 12, f.pixels);
    line += ' ';
    line += std::string_view(f.original.empty() ? "-" : f.original.c_str());
    if (line.size() > 159) line.resize(159);
    PrintLine(std::move(line));
  }
}

// The line under a movie's tables that says what saved it.
void PrintMovieFacts(const MovieFacts& movie) {
  if (movie.version.empty()) return;
  std::printf("\n%s, %s\n", movie.version.c_str(),
              movie.compressed ? "compressed" : "not compressed");
}

std::string Rate(double rate) {
  char cell[32];
  std::snprintf(cell, sizeof cell, "%.3f", rate);
  return cell;
}

// The sound members: shape and rates first, then loop and cue points,
// storage, name and problem.
void PrintSounds(const std::vector<SoundRow>& rows) {
  char head[200];
  std::snprintf(head, sizeof head, "%4s %4s %6s %-10s %-8s %10s %6s %3s %4s %9s %8s %-17s %5s %s",
                "snd", "lib", "member", "storage", "encoding", "rate", "wav", "ch", "bits",
                "frames", "seconds", "loop", "cues", "name / problem");
  PrintLine(head);
  for (const SoundRow& r : rows) {
    const SoundFacts& f = r.facts;
    char line[200];
    const std::string loop = !f.loops ? "no"
                             : f.loopEnd > f.loopStart
                                 ? std::to_string(f.loopStart) + "-" + std::to_string(f.loopEnd)
                                 : "whole";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", f.seconds());
    std::snprintf(line, sizeof line,
                  "%4d %4d %6u %-10s %-8s %10s %6u %3u %4u %9llu %8s %-17s %5zu ", r.position,
                  r.library, r.member, f.storage.c_str(),
                  f.encoding.empty() ? "-" : f.encoding.c_str(), Rate(f.storedRate).c_str(),
                  f.writtenRate, f.channels, f.bits, static_cast<unsigned long long>(f.frames),
                  seconds, loop.c_str(), f.cues.size());
    std::string text = line;
    text += Printable(r.name);
    if (!f.linkedPath.empty()) text += "  (linked: " + Printable(f.linkedPath) + ")";
    if (!f.problem.empty()) text += "  [" + Printable(f.problem) + "]";
    PrintLine(text);
    for (const CuePoint& cue : f.cues)
      PrintLine("      cue " + std::to_string(cue.milliseconds) + " ms " + Printable(cue.name));
  }
}

// What the listing says of one planned movie, worked out in one open that
// reads the movie whole (up to kHeldMovieLimit): the readers' many small
// reads then cost no system call. Only the facts are kept, not the movie.
struct ListedMovie {
  bool whole = false;   // it opened in full
  bool opened = false;  // it opened, perhaps without its bitmaps (a cut cast)
  std::string reason;   // why it cannot be opened
  int bitmaps = 0;
  std::string missingPictures, missingPalette;
  std::vector<BitmapFacts> facts;
  MovieFacts movie;         // the version that saved it, whether compressed
  bool soundsOnly = false;  // no bitmaps, but sounds were asked for
  std::optional<std::vector<SoundRow>> sounds;
  std::string soundsReason;              // why they cannot be read, or cannot all be
  std::optional<MemberListing> members;  // when their kinds are asked for
};

ListedMovie DescribeUnguarded(const PlannedMovie& planned, const CliOptions& options) {
  ListedMovie out;
  VerboseSink sink(options.verbose);
  ViewerDocument doc;
  const ExportKinds& kinds = options.exportOptions.kinds;
  out.whole = OpenPlannedMovie(planned, options.exportOptions.palette, doc, sink, out.reason, true);
  // A movie of sounds alone is listed when sounds are asked for.
  out.soundsOnly = !out.whole && kinds.sounds && doc.Result == Outcome::NoBitmaps;
  // A cast whose bitmaps the file lacks entirely is listed, empty, with the
  // reason.
  const bool membersOnly = !out.whole && kinds.anyMembers() && MembersReadable(doc);
  out.opened = out.whole || doc.Result == Outcome::Partial || out.soundsOnly || membersOnly;
  if (!out.opened) return out;
  if (kinds.anyMembers()) out.members = ListMembers(doc, planned, options);
  out.movie = DescribeMovie(doc);
  if (kinds.bitmaps) {
    out.bitmaps = out.soundsOnly ? 0 : doc.BitmapCount;
    out.missingPictures = MissingPicturesReason(doc);
    out.missingPalette = MissingMoviePalette(doc);
    if (!out.soundsOnly) out.facts = DescribeBitmaps(doc);
  }
  if (kinds.sounds) out.sounds = DescribeSounds(doc, out.soundsReason);
  return out;
}

// True when the listing reports what an export of the movie would count as
// missing or damaged: it ends the run with status 1, as -o would.
bool ReportsDamage(const ListedMovie& listed, const ExportKinds& kinds) {
  if (kinds.bitmaps) {
    if (!listed.missingPictures.empty() || !listed.missingPalette.empty()) return true;
    for (const BitmapFacts& f : listed.facts)
      if (!f.problem.empty()) return true;
  }
  if (kinds.sounds) {
    if (!listed.sounds || !listed.soundsReason.empty()) return true;
    for (const SoundRow& r : *listed.sounds)
      if (!r.facts.problem.empty()) return true;
  }
  return listed.members && listed.members->failing > 0;
}

// Memory running out is that movie's reason, said with its name.
ListedMovie Describe(const PlannedMovie& planned, const CliOptions& options) {
  try {
    return DescribeUnguarded(planned, options);
  } catch (const std::bad_alloc&) {
    ListedMovie out;
    out.reason = "not enough memory to list this movie";
    return out;
  }
}

// The movies a container holds, before their tables; opened[j] is the
// movie at first + j, described once for the count here and the table after.
void PrintContents(const ExportPlan& plan, std::size_t first,
                   const std::vector<ListedMovie>& opened) {
  const std::string& file = plan.movies[first].filePath;
  std::size_t inside = 0;
  for (std::size_t j = 0; j < opened.size(); ++j)
    if (plan.movies[first + j].movie) ++inside;
  std::printf("%s: %zu %s\n", Printable(file).c_str(), inside, inside == 1 ? "movie" : "movies");
  std::printf("  %-40s %-14s %s\n", "path inside", "kind", "bitmaps");
  for (std::size_t j = 0; j < opened.size(); ++j) {
    const PlannedMovie& planned = plan.movies[first + j];
    if (!planned.movie) continue;
    const int count = opened[j].whole ? opened[j].bitmaps : -1;
    std::printf("  %-40s %-14s %s\n", Printable(planned.movie->innerPath).c_str(),
                std::string(FormatName(planned.movie->format)).c_str(),
                count < 0 ? "cannot be loaded" : std::to_string(count).c_str());
  }
  for (const PlannedOther& other : plan.others)
    if (other.filePath == file)
      std::printf("  %-40s %-14s %s\n", Printable(other.file.path).c_str(), other.file.kind.c_str(),
                  "not a movie");
}

}  // namespace

int ListMovies(const CliOptions& options) {
  // Each movie is read whole and let go: kept in the heap rather than mapped
  // afresh, the next one reuses its pages instead of faulting in new ones.
  // glibc takes no mapping threshold above 32 MB.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeldMovieLimit));
  const ExportPlan plan = PlanExport(options.inputs, options.exportOptions);
  const bool headed = plan.movies.size() > 1 || (!plan.movies.empty() && plan.movies[0].movie &&
                                                 !plan.movies[0].movie->innerPath.empty());
  int status = 0;
  bool first = true;
  // The movies of the container being listed, from containerFirst on.
  std::vector<ListedMovie> group;
  std::size_t containerFirst = 0;
  for (std::size_t k = 0; k < plan.movies.size(); ++k) {
    const PlannedMovie& planned = plan.movies[k];
    const bool containerStarts = planned.movie && !planned.movie->innerPath.empty() &&
                                 (k == 0 || plan.movies[k - 1].filePath != planned.filePath);
    if (containerStarts) {
      group.clear();
      containerFirst = k;
      for (std::size_t j = k; j < plan.movies.size() && plan.movies[j].filePath == planned.filePath;
           ++j)
        group.push_back(plan.movies[j].movie ? Describe(plan.movies[j], options) : ListedMovie{});
      if (!first) std::puts("");
      PrintContents(plan, k, group);
      first = false;
    }
    for (const std::string& warning : planned.warnings) Report(planned.label, warning);
    const bool inGroup = k >= containerFirst && k - containerFirst < group.size();
    const ListedMovie listed =
        inGroup ? std::move(group[k - containerFirst]) : Describe(planned, options);
    if (!listed.opened) {
      std::fflush(stdout);
      Report(planned.label, listed.reason);
      status = 2;
      continue;
    }
    const ExportKinds& kinds = options.exportOptions.kinds;
    if (kinds.bitmaps) {
      if (!listed.missingPictures.empty()) Report(planned.label, listed.missingPictures);
      if (listed.bitmaps <= 0 && listed.missingPictures.empty())
        Report(planned.label, "the movie holds no bitmaps");
      if (!listed.missingPalette.empty()) Report(planned.label, listed.missingPalette);
    }
    if (headed) {
      if (!first) std::puts("");
      std::printf("%s:\n", Printable(planned.label).c_str());
    }
    first = false;
    if (kinds.bitmaps) PrintTable(listed.facts);
    if (kinds.sounds) {
      if (listed.sounds) {
        if (kinds.bitmaps) std::puts("");
        if (!listed.soundsReason.empty()) {
          std::fflush(stdout);
          Report(planned.label, "its sounds cannot all be read: " + listed.soundsReason);
        }
        PrintSounds(*listed.sounds);
      } else {
        std::fflush(stdout);
        Report(planned.label, "its sounds cannot be read: " + listed.soundsReason);
      }
    }
    if (listed.members) {
      if (listed.members->list) {
        if (kinds.bitmaps || kinds.sounds) std::puts("");
        PrintMembers(*listed.members);
      } else {
        std::fflush(stdout);
        Report(planned.label, "its members cannot be read: " + listed.members->reason);
      }
    }
    PrintMovieFacts(listed.movie);
    std::fflush(stdout);
    if (ReportsDamage(listed, kinds)) status = std::max(status, 1);
  }
  return status;
}

}  // namespace vexil::cli
