// Writes the members of a loaded movie beyond bitmaps, sounds and palettes
// that the run's kinds ask for: "<stem>-<part>-NNNN<extension>" by position
// among the members of that part ("text", "script", "flash", ...), or as
// the name template says. The names are planned apart from the writing, so
// that --json and --index list the files -o writes.
#pragma once

#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "document/viewer_document.h"
#include "export/export_options.h"
#include "export/movie_output.h"
#include "members/cast_member.h"

namespace vexil {

// Whether a load that answered 0 still leaves the members readable: a
// movie without bitmaps, or of a version whose pictures are not read.
bool MembersReadable(const ViewerDocument& doc);

// Whether the kinds ask for the member.
bool KindsAsk(const ExportKinds& kinds, const members::CastMember& member);

// Per member of the list, the names of its files (one per
// MemberFileExtensions entry, relative to the movie's folder); empty for a
// member the kinds do not ask for.
std::vector<std::vector<std::string>> PlanMemberFiles(const members::MovieMembers& list,
                                                      const ExportKinds& kinds,
                                                      std::string_view stem,
                                                      std::string_view names);

// False when the movie stops (an output fault that will repeat, a cancel).
bool ExportMembers(const ViewerDocument& doc, const std::string& stem, const ExportOptions& options,
                   MovieOutput& output, MovieResult& result, std::stop_token stop,
                   const std::function<void()>& onFile);

}  // namespace vexil
