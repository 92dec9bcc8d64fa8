// Writes every palette of a loaded movie as <stem>-palette-NNNN.act and
// .gpl, by position among the movie's palettes.
#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "document/message_sink.h"
#include "document/viewer_document.h"
#include "export/movie_output.h"
#include "export/palette_files.h"
#include "viewer/movie_palettes.h"

namespace vexil {

// The movie's palettes, then the tables its pictures of 2 to 8 bits are
// built with that are none of those (the built-in tables): for the older
// movies one picture of each depth and palette ID is built to see them, so
// doc's picture changes.
std::vector<MoviePalette> PalettesOfMovie(ViewerDocument& doc, MessageSink& sink);

// The files each palette is written as, in this order.
struct PaletteFileKind {
  PaletteFileFormat format;
  const char* extension;
};
inline constexpr PaletteFileKind kPaletteFiles[] = {{PaletteFileFormat::Act, ".act"},
                                                    {PaletteFileFormat::Gpl, ".gpl"}};
// "<stem>-palette-NNNN<extension>": the name of palette `position`'s file.
std::string PaletteFileName(std::string_view stem, int position, std::string_view extension);

// False when the movie stops (an output fault that will repeat, a cancel).
bool ExportPalettes(ViewerDocument& doc, MessageSink& sink, const std::string& stem,
                    MovieOutput& output, MovieResult& result, std::stop_token stop,
                    const std::function<void()>& onFile);

}  // namespace vexil
