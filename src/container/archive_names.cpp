#include "container/archive_names.h"

#include <map>
#include <optional>

namespace vexil {

namespace {

constexpr std::string_view kMacOsxFolder = "__MACOSX/";
constexpr std::string_view kAppleDoublePrefix = "._";

std::string CleanPart(std::string part) {
  // ISO 9660 names may keep their version number and a dot that only
  // separates an empty extension.
  const auto semicolon = part.rfind(';');
  if (semicolon != std::string::npos && semicolon + 1 < part.size() &&
      part.find_first_not_of("0123456789", semicolon + 1) == std::string::npos)
    part.resize(semicolon);
  if (part.size() > 1 && part.back() == '.' && part != "..") part.pop_back();
  if (part == "..") return "__";
  if (part == ".") return {};
  return part;
}

// The path of the file an AppleDouble entry belongs to, if it is one.
std::optional<std::string> SidecarTarget(const std::string& path) {
  std::string_view rest = path;
  if (rest.starts_with(kMacOsxFolder)) rest.remove_prefix(kMacOsxFolder.size());
  const auto slash = rest.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? "" : rest.substr(0, slash + 1);
  const std::string_view name = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
  if (!name.starts_with(kAppleDoublePrefix) || name.size() <= kAppleDoublePrefix.size())
    return std::nullopt;
  return std::string(folder) + std::string(name.substr(kAppleDoublePrefix.size()));
}

}  // namespace

std::string SafeInnerPath(std::string_view stored) {
  std::string out;
  std::string part;
  auto flush = [&] {
    part = CleanPart(std::move(part));
    if (!part.empty()) {
      if (!out.empty()) out += '/';
      out += part;
    }
    part.clear();
  };
  for (const char c : stored) {
    if (c == '/' || c == '\\')
      flush();
    else
      part += c;
  }
  flush();
  return out;
}

void PairAppleDoubleSidecars(std::vector<WrappedFile>& files) {
  std::map<std::string, std::size_t> byPath;
  for (std::size_t i = 0; i < files.size(); ++i) byPath.emplace(files[i].path, i);

  std::vector<bool> drop(files.size(), false);
  std::vector<WrappedFile> orphans;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto target = SidecarTarget(files[i].path);
    if (!target) continue;
    drop[i] = true;
    const auto partner = byPath.find(*target);
    if (partner != byPath.end() && !SidecarTarget(files[partner->second].path)) {
      WrappedFile& file = files[partner->second];
      if (!file.resource) file.resource = files[i].data;
      continue;
    }
    // No file of that name: the AppleDouble half is all there is of it.
    bool taken = false;
    for (WrappedFile& orphan : orphans) taken = taken || orphan.path == *target;
    if (!taken) orphans.push_back({*target, SubSource(files[i].data, 0, 0), files[i].data});
  }
  std::vector<WrappedFile> kept;
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!drop[i]) kept.push_back(std::move(files[i]));
  for (WrappedFile& orphan : orphans) kept.push_back(std::move(orphan));
  files = std::move(kept);
}

}  // namespace vexil
