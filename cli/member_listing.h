// The members of one movie beyond bitmaps, sounds and palettes as --list,
// --json and --index give them: every member, with the files that -o with
// the same options writes for it (relative to the output folder).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli_options.h"
#include "document/viewer_document.h"
#include "export/export_plan.h"
#include "members/cast_member.h"

namespace vexil::cli {

struct MemberListing {
  std::optional<members::MovieMembers> list;
  // Per member, its files written, relative to the output folder ('/').
  std::vector<std::vector<std::string>> files;
  std::string reason;  // why the members cannot be read
  // Members with a file -o would fail to make: status 1, as -o gives.
  std::size_t failing = 0;
};

MemberListing ListMembers(const ViewerDocument& doc, const PlannedMovie& planned,
                          const CliOptions& options);

// The --list table.
void PrintMembers(const MemberListing& listing);

// The --index file's header line and one line per member of a movie.
void WriteIndexHeader(std::FILE* out);
void WriteIndexRows(std::FILE* out, const std::string& movie, const MemberListing& listing);

// --index: every movie's members as CSV; 0, or 2 when an input did not
// load or the file cannot be written.
int WriteMemberIndex(const CliOptions& options);

}  // namespace vexil::cli
