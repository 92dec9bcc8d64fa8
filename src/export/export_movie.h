// Exports every picture of one planned movie.
#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

#include "document/viewer_document.h"
#include "export/export_options.h"
#include "export/export_plan.h"
#include "export/export_results.h"
#include "export/output_names.h"

namespace vexil {

// Loads the movie, builds each position in turn and writes it. onPicture is
// called after each position; a stop request ends the movie between
// pictures. An output fault that will repeat ends it after its first report.
MovieResult ExportMovie(const PlannedMovie& planned, const ExportOptions& options,
                        std::stop_token stop, const std::function<void()>& onPicture);

// The file name an export gives bitmap position `position` (ID `id`) of the
// open movie with the template `names` (the member's name is looked up only
// where the template uses it), claimed among the names the movie's pictures
// have taken so far; `asked` is the name before any clash suffix.
std::string ClaimPictureName(ViewerDocument& doc, std::string_view stem, std::string_view names,
                             PictureFormat format, int position, std::int32_t id,
                             PictureNameSet& taken, std::string& asked);

}  // namespace vexil
