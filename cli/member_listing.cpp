/*
 * Reads the members of a movie, works out which files they would be written to, and gives the
 * result as a printed table or as CSV rows. ListMembers builds the record that PrintMembers and
 * WriteIndexRows both read, in which files[i] belongs to members[i]. When the members cannot be
 * read, the record holds a reason and no list, and both print nothing for it. WriteMemberIndex
 * runs the whole CSV pass, from planning the inputs to closing the file.
 */
#include "member_listing.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "diagnostics.h"
#include "export/member_export.h"
#include "export/open_planned.h"
#include "members/member_files.h"
#include "members/movie_members.h"

namespace vexil::cli {

namespace {

// A CSV field, quoted where it holds a comma, a quote or a line end.
std::string Csv(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    // A quote inside a quoted field is doubled: a "b" becomes "a ""b""".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
  return out;
}

}  // namespace

MemberListing ListMembers(const ViewerDocument& doc, const PlannedMovie& planned,
                          const CliOptions& options) {
  MemberListing out;
  const ExportOptions& ex = options.exportOptions;
  out.list = members::ReadMovieMembers(doc, ex.encoding, out.reason);
  if (!out.list) return out;
  out.files = PlanMemberFiles(*out.list, ex.kinds, planned.stem, ex.names);
  for (std::size_t i = 0; i < out.files.size(); ++i) {
    // A file whose member cannot make it is not written.
    const members::CastMember& m = out.list->members[i];
    std::vector<std::string> written;
    const auto extensions = members::MemberFileExtensions(m);
    for (std::size_t k = 0; k < out.files[i].size() && k < extensions.size(); ++k)
      if (members::MemberFileProblem(m, extensions[k]).empty())
        written.push_back((planned.folder / out.files[i][k]).generic_string());
    // Counts members, not files: two planned names with one writable add 1. The sizes must be
    // compared before the next line replaces the planned names with the full paths. ReportsDamage
    // turns a count above 0 into status 1.
    if (written.size() < out.files[i].size()) ++out.failing;
    out.files[i] = std::move(written);
  }
  return out;
}

void PrintMembers(const MemberListing& listing) {
  if (!listing.list) return;
  std::printf("%-7s %-6s %-20s %-24s %-28s %-10s %s\n", "library", "member", "kind", "name", "kept",
              "encoding", "problem or notes");
  for (const members::CastMember& m : listing.list->members) {
    // A problem hides the notes, as the table has one column for both; the CSV keeps them apart.
    const std::string& said = m.problem.empty() ? m.notes : m.problem;
    std::printf("%7d %6u %-20s %-24s %-28s %-10s %s\n", m.library, unsigned{m.member},
                Printable(m.type).c_str(), Printable(m.name).c_str(), m.kept.c_str(),
                m.encoding.empty() ? "-" : m.encoding.c_str(), Printable(said).c_str());
  }
}

void WriteIndexHeader(std::FILE* out) {
  std::fputs("movie,library,libraryName,member,kind,type,name,kept,encoding,problem,notes,files\n",
             out);
}

void WriteIndexRows(std::FILE* out, const std::string& movie, const MemberListing& listing) {
  if (!listing.list) return;
  for (std::size_t i = 0; i < listing.list->members.size(); ++i) {
    const members::CastMember& m = listing.list->members[i];
    // The order of the fields must match WriteIndexHeader.
    const std::string line = Csv(movie) + "," + std::to_string(m.library) + "," +
                             Csv(m.libraryName) + "," + std::to_string(m.member) + "," +
                             std::string(m.row().name) + "," + Csv(m.type) + "," + Csv(m.name) +
                             "," + Csv(m.kept) + "," + Csv(m.encoding) + "," + Csv(m.problem) +
                             "," + Csv(m.notes) + "," + Csv(Joined(listing.files[i], ";")) + "\n";
    std::fputs(line.c_str(), out);
  }
}

int WriteMemberIndex(const CliOptions& options) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // Opened before planning, so a path that cannot be written fails before any movie is read.
  std::unique_ptr<std::FILE, Closer> out(std::fopen(options.index.c_str(), "w"));
  if (!out) {
    Report(options.index, std::strerror(errno));
    return 2;
  }
  WriteIndexHeader(out.get());
  int status = 0;
  const ExportPlan plan = PlanExport(options.inputs, options.exportOptions);
  for (const PlannedMovie& planned : plan.movies) {
    VerboseSink sink(false);
    ViewerDocument doc;
    std::string reason;
    // A movie that does not open in full is still indexed if its members can be read.
    if (!OpenPlannedMovie(planned, options.exportOptions.palette, doc, sink, reason) &&
        !MembersReadable(doc)) {
      Report(planned.label, reason);
      status = 2;
      continue;
    }
    const MemberListing listing = ListMembers(doc, planned, options);
    if (!listing.list) Report(planned.label, "its members cannot be read: " + listing.reason);
    WriteIndexRows(out.get(), planned.label, listing);
  }
  // Buffered rows may reach the disk only here, so a full disk can show up at this call. Releasing
  // the pointer first keeps Closer from closing the file twice.
  if (std::fclose(out.release()) != 0) {
    Report(options.index, std::strerror(errno));
    return 2;
  }
  return status;
}

}  // namespace vexil::cli
