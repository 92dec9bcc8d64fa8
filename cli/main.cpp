// vexil-export: the viewer's pictures of a Director movie, in batch.
#include <cstdio>
#include <string>
#include <string_view>

#include "bmp/temporary_files.h"
#include "commands.h"

namespace {

void Usage() {
  std::fputs(
      "usage: vexil-export --list MOVIE\n"
      "       vexil-export -o DIR MOVIE\n"
      "Lists the bitmaps of a Director movie (.vwm, .apl or .mmm), or writes each\n"
      "of them as DIR/<movie name>-NNNN.bmp. Messages go to standard error.\n",
      stderr);
}

}  // namespace

int main(int argc, char** argv) {
  vexil::InstallTemporaryFileCleanup();
  const int count = argc - 1;
  if (count == 2 && std::string_view(argv[1]) == "--list") return vexil::cli::ListMovie(argv[2]);
  if (count == 3 && std::string_view(argv[1]) == "-o")
    return vexil::cli::ExportMovie(argv[2], argv[3]);
  if (count == 1 && (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help")) {
    Usage();
    return 0;
  }
  Usage();
  return 64;
}
