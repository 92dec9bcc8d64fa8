#include "export/export_plan.h"

#include <algorithm>
#include <system_error>

#include "export/output_names.h"

namespace vexil {

namespace {

std::filesystem::path FolderOf(const std::string& file) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  return (ec ? std::filesystem::path(file) : absolute).lexically_normal().parent_path();
}

// The longest common leading part of two paths.
std::filesystem::path CommonFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::filesystem::path common;
  auto i = a.begin();
  auto j = b.begin();
  for (; i != a.end() && j != b.end() && *i == *j; ++i, ++j) common /= *i;
  return common;
}

// What an input is when it cannot be read in place: a movie is read at many
// offsets, and opening a named pipe would wait for a writer that may never
// come. Block devices (a disc in its drive) are read as images.
const char* NotReadInPlace(const std::filesystem::file_status& status) {
  switch (status.type()) {
    case std::filesystem::file_type::fifo:
      return "a pipe";
    case std::filesystem::file_type::socket:
      return "a socket";
    case std::filesystem::file_type::character:
      return "a character device";
    default:
      return nullptr;
  }
}

struct Planner {
  Planner(const ExportOptions& o, const MovieFinder& f) : options(o), find(f) {}
  const ExportOptions& options;
  const MovieFinder& find;
  bool mirror = false;
  // The deepest folder that holds every file given as an input: mirrored
  // paths start below it, so that files named by absolute paths do not
  // bring their whole path along.
  std::filesystem::path fileBase;
  NameRegistry names;
  ExportPlan plan;

  void Fail(const std::string& label, const std::string& reason) {
    PlannedMovie item;
    item.label = label;
    item.filePath = label;
    item.failure = reason;
    plan.movies.push_back(std::move(item));
  }

  void Place(PlannedMovie& item, std::filesystem::path folder, std::string stem) {
    stem = SafeFileName(std::move(stem));
    if (stem.empty()) stem = "movie";
    item.folder = std::move(folder);
    item.stem = names.Claim(item.folder, stem);
    if (item.stem != stem)
      item.notices.push_back("its pictures are named " + item.stem +
                             "-NNNN: another movie of this run is named " + stem +
                             " in the same folder (names are compared without regard to case)");
  }

  // A file given as an input, or met in a searched folder: then `mirrored`
  // is the folder's name and the file's folder inside it.
  void AddFile(const std::string& path, bool searched,
               const std::filesystem::path* inFolder = nullptr) {
    const std::filesystem::path given(path);
    const std::string fileStem = given.stem().string();
    FoundMovies found = find(path);
    if (found.movies.empty() && !found.container) {
      if (searched) return;  // not a movie: passed over in a folder
      // The bytes say nothing: the reader is chosen by the extension and
      // says why it cannot load it.
      FoundMovie bare;
      bare.source = MovieSource(path);
      found.movies.push_back(std::move(bare));
    }
    for (const std::string& problem : found.problems) Fail(path, problem);
    for (OtherFile& other : found.others) plan.others.push_back({path, std::move(other)});
    // Without a movie to carry them, doubts about the file are why it gave
    // none.
    if (found.movies.empty())
      for (const std::string& warning : found.warnings) Fail(path, warning);
    if (found.movies.empty() && found.problems.empty() && found.warnings.empty())
      Fail(path, "holds no Director movie");
    std::vector<std::string> warnings = std::move(found.warnings);

    const std::filesystem::path mirrored =
        !mirror    ? std::filesystem::path()
        : inFolder ? *inFolder
                   : ContainedPath(FolderOf(path).lexically_relative(fileBase).generic_string());
    bool selected = options.innerMovie.empty() || !found.container;
    for (FoundMovie& movie : found.movies) {
      if (!options.innerMovie.empty() && found.container && movie.innerPath != options.innerMovie)
        continue;
      selected = true;
      PlannedMovie item;
      item.filePath = path;
      item.label = movie.innerPath.empty() ? path : path + "/" + movie.innerPath;
      if (movie.innerPath.empty()) {
        // Mirrored, each movie has a folder of its own, named as its file.
        Place(item, mirror ? mirrored / ContainedPath(given.filename().string()) : mirrored,
              fileStem);
      } else {
        const std::filesystem::path inner = ContainedPath(movie.innerPath);
        std::filesystem::path folder =
            mirror ? mirrored / ContainedPath(given.filename().string()) : std::filesystem::path();
        Place(item, folder / inner, inner.stem().string());
      }
      // The file's warnings are said once, with its first movie.
      item.warnings = std::move(warnings);
      warnings.clear();
      item.movie = std::move(movie);
      plan.movies.push_back(std::move(item));
    }
    if (!selected) Fail(path, "holds no movie at " + options.innerMovie);
  }

  void AddFolder(const std::string& path) {
    std::vector<std::string> files;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(
        path, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::error_code typeError;
      if (it->is_regular_file(typeError)) files.push_back(it->path().string());
    }
    if (ec) Fail(path, ec.message());
    std::ranges::sort(files);
    // The folder's own name heads its mirror ("." and "/" give its real name,
    // or none).
    std::filesystem::path top = std::filesystem::path(path).lexically_normal();
    if (!top.has_filename()) top = top.parent_path();
    if (top.filename() == "." || top.filename() == ".." || top.empty())
      top = std::filesystem::absolute(top, ec).lexically_normal();
    const std::filesystem::path name = ContainedPath(top.filename().string());
    const std::size_t before = plan.movies.size();
    for (const std::string& file : files) {
      const std::filesystem::path inside =
          name /
          ContainedPath(
              std::filesystem::path(file).lexically_relative(path).parent_path().generic_string());
      AddFile(file, true, &inside);
    }
    if (plan.movies.size() == before && !ec)
      Fail(path, "holds no Director movie, nor do its subfolders");
  }

  void AddInput(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
      Fail(path, ec ? ec.message()
                    : std::make_error_code(std::errc::no_such_file_or_directory).message());
      return;
    }
    if (std::filesystem::is_directory(status)) {
      if (options.recursive)
        AddFolder(path);
      else
        Fail(path, "is a folder (give -r to search it for movies)");
      return;
    }
    if (const char* kind = NotReadInPlace(status)) {
      Fail(path, std::string("is ") + kind + ", not a file that can be read in place");
      return;
    }
    AddFile(path, false);
  }
};

}  // namespace

ExportPlan PlanExport(const std::vector<std::string>& inputs, const ExportOptions& options,
                      const MovieFinder& find) {
  Planner planner(options, find);
  planner.mirror = inputs.size() > 1;
  bool firstFile = true;
  for (const std::string& input : inputs) {
    std::error_code ec;
    if (std::filesystem::is_directory(input, ec)) {
      if (options.recursive) planner.mirror = true;
      continue;
    }
    const std::filesystem::path folder = FolderOf(input);
    planner.fileBase = firstFile ? folder : CommonFolder(planner.fileBase, folder);
    firstFile = false;
  }
  for (const std::string& input : inputs) planner.AddInput(input);
  return std::move(planner.plan);
}

}  // namespace vexil
