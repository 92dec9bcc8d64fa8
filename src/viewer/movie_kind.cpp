/*
 * Cuts names and extensions out of paths as views into the caller's text, which must outlive them.
 */
#include "viewer/movie_kind.h"

#include "document/ascii_case.h"

namespace vexil {

bool IsRiffExtension(std::string_view fileExt) {
  return SameIgnoringAsciiCase(fileExt, "MMM");
}

std::string_view TitleOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view ExtensionOf(std::string_view path) {
  // Folders go first, so "a.b/movie" has no extension.
  const std::string_view name = TitleOf(path);
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

}  // namespace vexil
