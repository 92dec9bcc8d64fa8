// File > Save As: which file format a chosen name and filter ask for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "export/export_options.h"

namespace vexil::shell {

// What the Save As dialog gave: the path, and the format of the filter that
// was chosen when the dialog says.
struct SaveChoice {
  SaveChoice(std::string p, std::optional<PictureFormat> f = std::nullopt)  // NOLINT: a path alone
      : path(std::move(p)), filter(f) {}
  std::string path;
  std::optional<PictureFormat> filter;
};

// The extension typed decides (.bmp or .png, without regard to case); a name
// with another extension or none is written in the filter's format, BMP
// when there is no filter.
PictureFormat SaveFormatFor(std::string_view path, std::optional<PictureFormat> filter);

// The path with the format's extension added when it has none.
std::string WithExtension(std::string path, PictureFormat format);

// The Save As dialog's filters; the first is the one the viewer has always had.
inline constexpr const char* kBmpSaveFilter = "Bitmap Files(*.BMP) (*.bmp)";
inline constexpr const char* kPngSaveFilter = "PNG Files (*.png)";

}  // namespace vexil::shell
