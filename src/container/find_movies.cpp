#include "container/find_movies.h"

#include <array>

#include "container/container_form.h"
#include "container/identify.h"
#include "container/sidecars.h"
#include "document/movie_file.h"

namespace vexil {

namespace {

struct Search {
  FoundMovies found;

  void Explore(const MovieSource& source, const std::string& innerPath,
               std::vector<std::string> wrappers, int depth) {
    const MovieFormat format = IdentifyMovie(source);
    if (format != MovieFormat::None) {
      found.movies.push_back({innerPath, format, source, std::move(wrappers)});
      return;
    }
    std::array<std::uint8_t, kProbeLength> head{};
    std::size_t got = 0;
    {
      MovieFile file(source);
      if (!file.is_open()) return;
      got = file.Read(head);
    }
    for (const ContainerForm& form : ContainerForms()) {
      if (!form.probe(std::span(head).first(got), source)) continue;
      found.container = true;
      if (depth >= kMaxNesting) {
        found.problems.push_back(std::string(form.name) + " nested too deeply");
        return;
      }
      Unwrapped inside = form.unwrap(source);
      if (!inside.problem.empty())
        found.problems.push_back(std::string(form.name) + ": " + inside.problem);
      wrappers.emplace_back(form.name);
      for (const WrappedFile& file : inside.files) {
        const std::string path = Join(innerPath, file.path);
        // A Macintosh file keeps an early movie in its resource fork and a
        // later one in its data fork; either may hold it.
        if (file.resource) Explore(*file.resource, path, wrappers, depth + 1);
        Explore(file.data, path, wrappers, depth + 1);
      }
      return;
    }
  }

  static std::string Join(const std::string& outer, const std::string& inner) {
    if (outer.empty()) return inner;
    if (inner.empty()) return outer;
    return outer + "/" + inner;
  }
};

}  // namespace

FoundMovies FindMovies(const std::string& path) {
  Search search;
  search.Explore(MovieSource(path), std::string{}, {}, 0);
  // A file whose own bytes say nothing (the empty data fork a copy leaves)
  // may have its fork beside it; the first sidecar that holds a movie wins.
  if (search.found.movies.empty() && !search.found.container) {
    for (const std::string& sidecar : SidecarsOf(path)) {
      Search beside;
      beside.Explore(MovieSource(sidecar), std::string{}, {}, 0);
      if (!beside.found.movies.empty()) return std::move(beside.found);
      for (const std::string& problem : beside.found.problems)
        search.found.problems.push_back("the fork beside it: " + problem);
    }
  }
  return std::move(search.found);
}

}  // namespace vexil
