/*
 * Builds the paths where a file's resource fork may lie, then keeps those that are regular files,
 * in the order they were added.
 */
#include "container/sidecars.h"

#include <filesystem>
#include <system_error>

namespace vexil {

namespace fs = std::filesystem;

std::vector<std::string> SidecarsOf(const std::string& path) {
  const fs::path file(path);
  std::error_code existsEc;
  if (!fs::is_regular_file(file, existsEc)) return {};
  const fs::path folder = file.parent_path();
  const std::string name = file.filename().string();
  std::vector<fs::path> candidates;
  candidates.push_back(folder / (name + ".rsrc"));
  candidates.push_back(folder / ("._" + name));
  // The zip's root may be any folder above the file: __MACOSX there mirrors
  // the folders between it and the file.
  std::error_code ec;
  const fs::path absolute = fs::absolute(folder.empty() ? fs::path(".") : folder, ec);
  if (!ec) {
    fs::path relative;
    // For /a/b/NAME this adds /a/b/__MACOSX/._NAME, /a/__MACOSX/b/._NAME and /__MACOSX/a/b/._NAME.
    // The test for the end comes after the push, so the topmost folder is tried as well.
    for (fs::path root = absolute.lexically_normal();; root = root.parent_path()) {
      candidates.push_back(root / "__MACOSX" / relative / ("._" + name));
      if (root == root.parent_path() || root.filename().empty()) break;
      relative = root.filename() / relative;
    }
  }
  candidates.push_back(folder / ".AppleDouble" / name);
  candidates.push_back(folder / ".rsrc" / name);

  std::vector<std::string> found;
  for (const fs::path& candidate : candidates) {
    // With an error code a candidate that cannot be examined counts as not there instead of
    // throwing.
    std::error_code fileEc;
    if (fs::is_regular_file(candidate, fileEc)) found.push_back(candidate.string());
  }
  return found;
}

}  // namespace vexil
