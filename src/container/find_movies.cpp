#include "container/find_movies.h"

#include <array>
#include <memory>
#include <new>
#include <set>
#include <utility>

#include "container/archive_forms.h"
#include "container/archive_member.h"
#include "container/container_form.h"
#include "container/hybrid_disc.h"
#include "container/identify.h"
#include "container/search_stop.h"
#include "container/sidecars.h"
#include "document/movie_file.h"
#include "document/movie_world.h"

namespace vexil {

namespace {

// The name of the form that reads the ISO 9660 side of a hybrid disc, and
// of the one form that can never be a disc.
constexpr std::string_view kIsoFormName = "ISO 9660";
constexpr std::string_view kZipFormName = "zip";

// Enough of a container to tell it from the containers around it: a quine
// archive, or a form that hands back its own bytes, must not be entered
// again.
struct Fingerprint {
  std::uint64_t size = 0;
  std::uint64_t headHash = 0;
  std::uint64_t tailHash = 0;
  auto operator<=>(const Fingerprint&) const = default;
};

std::uint64_t Hash(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (const std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

Fingerprint FingerprintOf(MovieFile& file, std::span<const std::uint8_t> head) {
  Fingerprint print{file.Size(), Hash(head), 0};
  std::array<std::uint8_t, kProbeLength> tail{};
  const std::uint64_t from = print.size > tail.size() ? print.size - tail.size() : 0;
  if (file.Seek(from)) print.tailHash = Hash(std::span(tail).first(file.Read(tail)));
  return print;
}

struct Search {
  std::span<const ContainerForm> forms;
  SearchLimits limits;
  FoundMovies found;
  std::uint64_t visited = 0;
  std::uint64_t decoded = 0;
  bool overBudget = false;
  // Decoded byte stores already counted. Held weakly, by owner: a store once
  // freed can never be taken for a later one that the allocator puts at the
  // same address.
  std::set<std::weak_ptr<const void>, std::owner_less<>> counted;
  std::vector<Fingerprint> enclosing;  // the containers around the current file

  void StopOverBudget(const std::string& why) {
    if (!overBudget) found.problems.push_back(why);
    overBudget = true;
  }

  // Holds the bytes of a source decoded on demand for as long as the file
  // is looked at, and counts them once against the budget.
  bool Decode(const MovieSource& source, SharedBytes& pin,
              const std::vector<std::string>& wrappers) {
    if (!source.lazy && !source.memory) return true;
    const std::weak_ptr<const void> store =
        source.lazy ? std::shared_ptr<const void>(source.lazy) : source.memory;
    if (source.lazy) {
      pin = source.lazy->Load();
      if (!pin) {
        const std::string why = source.lazy->problem();
        found.problems.push_back((wrappers.empty() ? std::string() : wrappers.back() + ": ") +
                                 (why.empty() ? "a file inside cannot be decoded" : why));
        return false;
      }
    }
    if (!counted.insert(store).second) return true;
    decoded += source.lazy ? pin->size() : source.memory->size();
    if (decoded > limits.decodedBytes) {
      StopOverBudget("the search stopped: its files decode to more than " +
                     std::to_string(limits.decodedBytes) + " bytes");
      return false;
    }
    return true;
  }

  void Explore(const MovieSource& source, const std::string& innerPath,
               std::vector<std::string> wrappers, int depth) {
    if (overBudget) return;
    if (SearchStopped()) {
      StopOverBudget("the search was stopped");
      return;
    }
    if (++visited > limits.files) {
      StopOverBudget("the search stopped after " + std::to_string(limits.files) + " files");
      return;
    }
    // A member whose first bytes start neither a movie nor a container (a
    // disc's video, say) is passed over without being decoded.
    if (source.lazy && source.extents.empty() && source.lazy->worthMaking() == false) return;
    SharedBytes pin;
    if (!Decode(source, pin, wrappers)) return;
    const MovieFormat format = IdentifyMovie(source);
    if (format != MovieFormat::None) {
      found.movies.push_back({innerPath, format, source, std::move(wrappers)});
      return;
    }
    std::array<std::uint8_t, kProbeLength> head{};
    std::size_t got = 0;
    MovieFile file(source);
    if (!file.is_open()) return;
    got = file.Read(head);
    const std::span<const std::uint8_t> start = std::span(head).first(got);
    for (const ContainerForm& form : forms) {
      if (!form.probe(start, source)) continue;
      found.container = true;
      if (depth >= limits.nesting) {
        found.problems.push_back(std::string(form.name) + " nested too deeply");
        return;
      }
      const Fingerprint print = FingerprintOf(file, start);
      for (const Fingerprint& outer : enclosing)
        if (outer == print) {
          found.problems.push_back(std::string(form.name) + " holds itself; not opened again");
          return;
        }
      enclosing.push_back(print);
      const std::size_t macStart = found.movies.size();
      ExploreFiles(form, source, innerPath, wrappers, depth);
      // A hybrid CD: the ISO 9660 side may hold movies the HFS side lacks.
      if (form.name != kIsoFormName && form.name != kZipFormName)
        if (const ContainerForm* iso = IsoForm(); iso && iso->probe(start, source))
          ExploreIsoSide(*iso, source, innerPath, wrappers, depth, macStart);
      enclosing.pop_back();
      return;
    }
  }

  // Unwraps a container and explores each file it holds.
  void ExploreFiles(const ContainerForm& form, const MovieSource& source,
                    const std::string& innerPath, const std::vector<std::string>& wrappers,
                    int depth) {
    const Unwrapped inside = form.unwrap(source);
    if (!inside.problem.empty())
      found.problems.push_back(std::string(form.name) + ": " + inside.problem);
    if (!inside.warning.empty())
      found.warnings.push_back(std::string(form.name) + ": " + inside.warning);
    for (const OtherFile& other : inside.others)
      found.others.push_back({Join(innerPath, other.path), other.kind});
    std::vector<std::string> within = wrappers;
    within.emplace_back(form.name);
    const std::shared_ptr<const MovieWorld> world = WorldOf(inside, source, innerPath);
    for (WrappedFile inner : inside.files) {
      const std::string path = Join(innerPath, inner.path);
      // A wrapper of one unnamed file adds no folder: what is inside lives
      // where the wrapper does. A file on disk (a stub projector's movie)
      // lives beside itself.
      for (MovieSource* fork : {&inner.data, inner.resource ? &*inner.resource : nullptr}) {
        if (!fork || fork->wholeFile()) continue;
        fork->world = world ? world : source.world;
        fork->pathInWorld = world ? inner.path : source.pathInWorld;
      }
      // A Macintosh file keeps an early movie in its resource fork and a
      // later one in its data fork; either may hold it.
      if (inner.resource) Explore(*inner.resource, path, within, depth + 1);
      Explore(inner.data, path, within, depth + 1);
    }
  }

  // The world of the movies a container holds: its named files, and the
  // others it names that a movie may name too. Nothing for a wrapper of one
  // unnamed file.
  static std::shared_ptr<const MovieWorld> WorldOf(const Unwrapped& inside,
                                                   const MovieSource& source,
                                                   const std::string& innerPath) {
    auto world = std::make_shared<MovieWorld>();
    world->container = Join(source.path, innerPath);
    for (const WrappedFile& inner : inside.files)
      if (!inner.path.empty()) world->files.push_back({inner.path, inner.data});
    for (const OtherFile& other : inside.others)
      if (other.source) world->files.push_back({other.path, *other.source});
    if (world->files.empty()) return nullptr;
    return world;
  }

  // Explores the ISO side of a disc whose Macintosh side was just explored
  // (its movies found from macStart on), keeping the movies it alone holds.
  void ExploreIsoSide(const ContainerForm& iso, const MovieSource& source,
                      const std::string& innerPath, const std::vector<std::string>& wrappers,
                      int depth, std::size_t macStart) {
    const std::vector<FoundMovie> macSide(found.movies.begin() + static_cast<long>(macStart),
                                          found.movies.end());
    std::vector<FoundMovie> earlier = std::move(found.movies);
    found.movies.clear();
    ExploreFiles(iso, source, innerPath, wrappers, depth);
    std::vector<FoundMovie> isoOnly = IsoOnlyMovies(macSide, std::move(found.movies), innerPath);
    found.movies = std::move(earlier);
    for (FoundMovie& movie : isoOnly) found.movies.push_back(std::move(movie));
  }

  const ContainerForm* IsoForm() const {
    for (const ContainerForm& form : forms)
      if (form.name == kIsoFormName) return &form;
    return nullptr;
  }

  static std::string Join(const std::string& outer, const std::string& inner) {
    if (outer.empty()) return inner;
    if (inner.empty()) return outer;
    return outer + "/" + inner;
  }
};

}  // namespace

FoundMovies FindMovies(const MovieSource& source, std::span<const ContainerForm> forms,
                       const SearchLimits& limits, std::stop_token stop) {
  const ArchiveWalkScope walks;
  const SearchStopScope stopping(std::move(stop));
  Search search{forms, limits, {}, 0, 0, false, {}, {}};
  try {
    search.Explore(source, std::string{}, {}, 0);
  } catch (const std::bad_alloc&) {
    // Whatever ran out, the file is named by the caller with this reason.
    search.found.problems.push_back("not enough memory to look inside it");
  }
  return std::move(search.found);
}

FoundMovies FindMovies(const std::string& path, std::stop_token stop) {
  FoundMovies found = FindMovies(MovieSource(path), ContainerForms(), {}, stop);
  // A file whose own bytes say nothing (the empty data fork a copy leaves)
  // may have its fork beside it; the first sidecar that holds a movie wins.
  if (found.movies.empty() && !found.container) {
    for (const std::string& sidecar : SidecarsOf(path)) {
      FoundMovies beside = FindMovies(MovieSource(sidecar), ContainerForms(), {}, stop);
      if (!beside.movies.empty()) return beside;
      for (const std::string& problem : beside.problems)
        found.problems.push_back("the fork beside it: " + problem);
    }
  }
  return found;
}

}  // namespace vexil
