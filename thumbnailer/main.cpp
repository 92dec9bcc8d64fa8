// vexil-thumbnail: a PNG thumbnail of a Director movie or cast, for the
// desktop's file managers (see vexil.thumbnailer).
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <string>

#include "document/reason.h"
#include "export/export_results.h"
#include "export/thumbnail.h"
#include "export/whole_file.h"
#include "vexil_version.h"

namespace {

// The exporter's exit statuses, for the same situations.
int ExitFor(vexil::ThumbnailOutcome outcome) {
  switch (outcome) {
    case vexil::ThumbnailOutcome::Made:
      return 0;
    case vexil::ThumbnailOutcome::NoPicture:
      return vexil::kExitPicturesMissing;
    case vexil::ThumbnailOutcome::NotLoaded:
      return vexil::kExitNotLoaded;
    case vexil::ThumbnailOutcome::NotEncoded:
      return vexil::kExitOutputFault;
  }
  // Reached only if the value matches none of the enumerators above; it then counts as an output
  // fault, so the status is never 0 by accident.
  return vexil::kExitOutputFault;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit then fails the write with a reason instead of killing us.
  std::signal(SIGXFSZ, SIG_IGN);

  std::string input, output;
  std::uint32_t size = 128;
  CLI::App app(
      "Writes a PNG thumbnail of the first picture of a Director movie or cast, its longer\n"
      "side SIZE pixels. A file with no picture writes nothing.",
      "vexil-thumbnail");
  app.footer(
      "Exit status: 0 thumbnail written; 1 the movie holds no picture; 2 the input cannot be\n"
      "loaded; 3 the thumbnail cannot be made or written; 64 wrong usage.");
  app.set_version_flag("--version", std::string("vexil-thumbnail ") + vexil::kVersion);
  // The range check runs during parsing, so a size of 0 or one above kLargestThumbnailEdge ends as
  // wrong usage before the input is opened. Without the option, size keeps its initial 128.
  app.add_option("-s,--size", size, "the longer side of the thumbnail, in pixels (default 128)")
      ->check(CLI::Range(std::uint32_t{1}, vexil::kLargestThumbnailEdge))
      ->type_name("SIZE");
  app.add_option("INPUT", input, "the movie or cast")->required();
  app.add_option("OUTPUT", output, "the PNG file to write")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version as ParseErrors too; exit() prints the text and returns 0
    // for them. Its other codes vary by kind of error, so they are folded into kExitUsage to keep
    // them apart from statuses 1 to 3.
    const int status = app.exit(e);
    return status == 0 ? 0 : vexil::kExitUsage;
  }

  const vexil::Thumbnail thumbnail = vexil::MakeThumbnail(input, size);
  // Returning here leaves OUTPUT untouched, since nothing has been written yet; the reason goes to
  // stderr.
  if (thumbnail.outcome != vexil::ThumbnailOutcome::Made) {
    std::fprintf(stderr, "vexil-thumbnail: %s: %s\n", input.c_str(), thumbnail.reason.c_str());
    return ExitFor(thumbnail.outcome);
  }
  // Zero means success; a nonzero result is a system error number, which SystemReason turns into
  // text.
  if (const int error = vexil::WriteWholeFile(output, thumbnail.png)) {
    std::fprintf(stderr, "vexil-thumbnail: %s: %s\n", output.c_str(),
                 vexil::SystemReason(error).c_str());
    return vexil::kExitOutputFault;
  }
  return 0;
}
