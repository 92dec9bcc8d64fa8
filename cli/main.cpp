// vexil-export: the pictures of Director movies, in batch.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <string>

#include "cli_options.h"
#include "diagnostics.h"
#include "export/choice_arguments.h"
#include "export/output_names.h"
#include "member_listing.h"
#include "vexil_version.h"
#include "viewer/palette_movie.h"

namespace {

using vexil::cli::CliOptions;

// Shown at the top of the --help text; CLI::App takes it when it is built in main.
constexpr const char* kDescription =
    "Lists or writes the bitmaps of Macromedia Director movies: Director 2 and 3\n"
    "(Macintosh resource forks, Windows RIFF), Director 4 to 12 (RIFX/XFIR .dir .dxr,\n"
    "with their .cst casts), compressed Shockwave (.dcr .cct .cxt) and projectors\n"
    "(.exe, Macintosh), bare or inside wrappers (MacBinary, AppleSingle/AppleDouble,\n"
    "BinHex, resource-fork sidecars), HFS and ISO 9660 disk images, zip archives and,\n"
    "with unar, StuffIt archives. Kinds are found from the bytes, whatever the names.\n"
    "An INPUT is a movie, a file holding movies, or with -r a folder searched for movies.";

// Printed after the option list. The exit statuses named here are a contract with scripts, and the
// code returns them from several places: UsageError for wrong usage, ListMovies with literal 1 and
// 2. A change to any of them has to be made here too.
constexpr const char* kFooter =
    "Names: one input writes DIR/<movie name>-NNNN.bmp. Every other movie gets a folder\n"
    "of its own: a movie inside a container DIR/<path inside>/, and with several inputs\n"
    "or -r each movie's path mirrored under DIR (a searched folder under its own name).\n"
    "Names never clash, compared without regard to case: a second movie of the same\n"
    "name gets a suffix (~2) and a notice.\n"
    "\n"
    "Exit status: 0 every picture written; 1 pictures missing or damaged; 2 an input\n"
    "cannot be loaded; 3 output cannot be written; 64 wrong usage. --list and --json\n"
    "give 1 and 2 as -o would for what they report.\n"
    "\n"
    "Examples:\n"
    "  vexil-export --list INTRO.MMM\n"
    "  vexil-export -o pictures movie.vwm\n"
    "  vexil-export -r -j 8 --format png -o pictures /media/cdrom\n"
    "  vexil-export --movie 'Game/Intro' -o pictures disc.iso\n";

// The hint goes to stderr, so a script reading the table or the JSON from stdout never receives
// it. The exit code is returned rather than passed to exit, so a caller in main ends the run with
// return UsageError(...).
int UsageError(const std::string& message) {
  vexil::cli::Report("usage", message);
  std::fprintf(stderr, "Try 'vexil-export --help' for more information.\n");
  return vexil::kExitUsage;
}

}  // namespace

// Works in three stages: parse the command line, turn the text of the options into checked values
// in ExportOptions, then run the chosen mode. A wrong option ends the run in the first two stages,
// before ListMovies, ReportJson, ExportMovies or WriteMemberIndex starts.
int main(int argc, char** argv) {
  // A file-size limit then fails the write with a reason instead of killing us.
  std::signal(SIGXFSZ, SIG_IGN);

  CliOptions options;
  vexil::ExportOptions& ex = options.exportOptions;
  // Options whose text must be checked or converted after parsing land in these strings; the
  // others are bound straight to fields of options. The initial values are the defaults, and an
  // empty string means the option was not given. CLI11 keeps references to them, so they must
  // outlive the parse.
  std::string outputDir, format = "bmp", palette, transparent, kinds = "bitmaps", encoding;
  // Zero can only mean that -j was absent, because the range check below refuses a typed 0.
  unsigned jobs = 0;

  CLI::App app(kDescription, "vexil-export");
  app.footer(kFooter);
  app.set_version_flag("--version", std::string("vexil-export ") + vexil::kVersion);
  app.add_option("INPUT", options.inputs, "movies, files holding movies, or folders (with -r)")
      ->required();
  app.add_flag("--list", options.list, "print a table of the bitmaps of each movie");
  app.add_flag("--json", options.json, "print one JSON document describing every movie and bitmap");
  app.add_option("-o,--output", outputDir, "write the pictures into DIR")->type_name("DIR");
  // The check makes any other word a parse error, so the later test for "png" can take everything
  // else as bmp.
  app.add_option("--format", format, "picture file format: bmp (default) or png")
      ->check(CLI::IsMember({"bmp", "png"}));
  app.add_option("--kinds", kinds,
                 "what to list or write, comma-separated: bitmaps (default), sounds, palettes, "
                 "text, scripts, media, shapes, filmloops, or all")
      ->type_name("LIST");
  app.add_flag("--originals", ex.originals,
               "also write media kept in the movie as it is stored: an MP3 beside its WAV, the "
               "PNG, GIF or JPEG file a Director 6-10 bitmap was imported from beside its picture");
  app.add_option("-j,--jobs", jobs, "movies exported at once (default: one per core)")
      ->check(CLI::Range(1u, 1024u))
      ->type_name("N");
  app.add_flag("-n,--no-clobber", ex.keepExisting, "keep picture files that already exist");
  app.add_flag("-q,--quiet", options.quiet, "no progress line and no summary");
  app.add_flag("-v,--verbose", options.verbose,
               "also print the viewer's own messages (caption: text)");
  app.add_flag("-r,--recursive", ex.recursive, "search folders given as inputs for movies");
  app.add_option("--movie", ex.innerMovie, "only this movie of a container, by its path inside")
      ->type_name("PATH");
  app.add_option("--palette", palette,
                 "table for pictures of 8 bits or fewer: movie (default), a palette ID of the "
                 "movie, a built-in table (system, grey, mono; Director 4/5 also rainbow, "
                 "pastels, ...), or FILE:ID")
      ->type_name("CHOICE");
  app.add_option("--names", ex.names,
                 "name picture files after TEMPLATE, of {movie}, {pos}, {id}, {name}, {kind} and "
                 "{library}; a '/' makes folders (default {movie}-{pos})")
      ->type_name("TEMPLATE");
  app.add_option("--encoding", encoding,
                 "read member texts as NAME (any iconv name, e.g. SHIFT_JIS) instead of the "
                 "movie's own rules")
      ->type_name("NAME");
  app.add_option("--index", options.index,
                 "also write every member listed, as CSV (library, member, kind, name, ...)")
      ->type_name("FILE.csv");
  app.add_option("--transparent", transparent,
                 "make a colour transparent in PNG output: white, black, index:N or #RRGGBB")
      ->type_name("COLOUR");

  // CLI11 reports --help and --version by throwing too, with types derived from ParseError. Their
  // handlers must stay above the one for ParseError, or asking for help would end as a usage
  // error. Going through UsageError also gives parse errors this program's own exit code instead
  // of the library's.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::printf("vexil-export %s\n", vexil::kVersion);
    return 0;
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what());
  }

  // The JSON report is the table in another form: asking for both asks for it.
  if (options.list && options.json) options.list = false;
  // Counts the modes asked for. With --json and -o the sum is 2 and the run is refused; with
  // --list and --json it is 1, as list has just been cleared. With --index alone it is 0, which
  // the test below lets through. An index beside one mode is allowed as well, and an empty DIR
  // counts as no -o.
  const int modes = int{options.list} + int{options.json} + int{!outputDir.empty()};
  // --index alone writes the members' list and nothing else.
  if (modes != 1 && !(modes == 0 && !options.index.empty()))
    return UsageError("give exactly one of -o DIR, --list and --json");
  if (ex.originals && outputDir.empty()) return UsageError("--originals needs -o DIR");
  ex.outputDir = outputDir;
  ex.jobs = jobs;
  ex.format = format == "png" ? vexil::PictureFormat::Png : vexil::PictureFormat::Bmp;
  std::string error;
  // Runs even when --kinds is absent, since the default "bitmaps" is parsed the same way. The
  // parsers from here on share error, and each failure returns at once, so it holds the message of
  // the one that failed.
  if (!vexil::ParseKinds(kinds, ex.kinds, error)) return UsageError(error);
  // Without --encoding the field keeps its initial state, which leaves member texts to the movie's
  // own rules.
  if (!encoding.empty()) {
    vexil::text::TextEncoding chosen;
    if (!vexil::ParseEncoding(encoding, chosen, error)) return UsageError(error);
    ex.encoding = chosen;
  }
  // Must come before the test on ex.palette.kind, which reads what this call stores.
  if (!palette.empty() && !vexil::ParsePaletteChoice(palette, ex.palette, error))
    return UsageError(error);
  if (ex.palette.kind == vexil::PaletteOverride::Kind::OtherMovie) {
    // The palette file is looked into once, as the viewer does, not at every
    // picture; a wrapped movie is found inside it.
    const std::string given = ex.palette.otherMovie.path;
    // The path was copied beforehand so that the report names the file as the user typed it,
    // whatever the call does to ex.palette. The choice itself was well formed, so a failure ends
    // with the status for an input that cannot be loaded, not the one for wrong usage.
    if (!vexil::ResolvePaletteMovie(ex.palette, vexil::MovieFormat::None, error)) {
      vexil::cli::Report(given, error);
      return vexil::kExitNotLoaded;
    }
  }
  if (!ex.names.empty() && !vexil::CheckNameTemplate(ex.names, error)) return UsageError(error);
  // Relies on ex.format being set above: --transparent white without --format finds the default
  // bmp and is refused.
  if (!transparent.empty()) {
    if (ex.format != vexil::PictureFormat::Png)
      return UsageError("--transparent needs --format png");
    vexil::Transparency t;
    if (!vexil::ParseTransparency(transparent, t, error)) return UsageError(error);
    ex.transparency = t;
  }

  // An exception that escapes a mode becomes a message and an exit status instead of ending the
  // process abruptly. ListMovies already turns memory running out on one movie into that movie's
  // reason, so such an error does not get this far.
  try {
    int status = 0;
    // The count of modes above guarantees that at most one branch applies. With --index alone none
    // does, and status stays 0 until the index is written.
    if (options.list)
      status = vexil::cli::ListMovies(options);
    else if (options.json)
      status = vexil::cli::ReportJson(options);
    else if (!outputDir.empty())
      status = vexil::cli::ExportMovies(options);
    // The index is written after the main output, in a pass of its own that opens the movies
    // again. The worse status wins: a listing that gave 1 and an index that gave 2 end the run
    // with 2.
    if (!options.index.empty()) status = std::max(status, vexil::cli::WriteMemberIndex(options));
    return status;
  } catch (const std::exception& e) {
    vexil::cli::Report("error", e.what());
    return vexil::kExitNotLoaded;
  }
}
