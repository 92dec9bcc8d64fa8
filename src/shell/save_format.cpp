/*
 * Settles a picture's format from the typed extension before the filter, and completes names that
 * lack one.
 */
#include "shell/save_format.h"

#include <filesystem>

#include "document/ascii_case.h"

namespace vexil::shell {

PictureFormat SaveFormatFor(std::string_view path, std::optional<PictureFormat> filter) {
  const std::string extension = std::filesystem::path(path).extension().string();
  if (SameIgnoringAsciiCase(extension, ".png")) return PictureFormat::Png;
  if (SameIgnoringAsciiCase(extension, ".bmp")) return PictureFormat::Bmp;
  return filter.value_or(PictureFormat::Bmp);
}

std::string WithExtension(std::string path, PictureFormat format) {
  // Any extension counts as one, so "a.txt" keeps its name whatever the format.
  if (std::filesystem::path(path).extension().empty()) path += ExtensionFor(format);
  return path;
}

}  // namespace vexil::shell
