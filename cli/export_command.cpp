#include <cstdio>
#include <filesystem>
#include <string>

#include "bmp/save_bitmap.h"
#include "commands.h"
#include "document/viewer_document.h"
#include "stderr_sink.h"
#include "viewer/movie_reader.h"

namespace vexil::cli {

namespace {

std::string OutputName(const std::filesystem::path& dir, const std::string& stem, int position) {
  char number[16];
  std::snprintf(number, sizeof number, "-%04d.bmp", position);
  return (dir / (stem + number)).string();
}

}  // namespace

int ExportMovie(const std::string& outDir, const std::string& moviePath) {
  StderrSink sink;
  ViewerDocument doc;
  SetFileNamesAndFirstMovie(doc, moviePath);
  if (!LoadMovie(doc, sink)) return 2;

  const std::filesystem::path dir(outDir);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "vexil-export: cannot create %s: %s\n", outDir.c_str(),
                 ec.message().c_str());
    return 1;
  }
  const std::string stem = std::filesystem::path(moviePath).stem().string();

  bool allWritten = true;
  for (int position = 0; position < doc.BitmapCount; ++position) {
    doc.CurIndex = static_cast<std::int16_t>(position);
    if (!BuildPicture(doc, sink)) {
      sink.Show("Cannot Display bitmap", kAppCaption, MessageStyle::IconHand);
      allWritten = false;
      continue;
    }
    if (!doc.PicturePresent()) continue;
    if (!SaveBitmap(doc, OutputName(dir, stem, position))) {
      sink.Show("Cannot save bitmap", kAppCaption, MessageStyle::IconHand);
      allWritten = false;
    }
  }
  return allWritten ? 0 : 1;
}

}  // namespace vexil::cli
