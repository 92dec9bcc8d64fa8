// The palette a person chose (doc.Palette) written into a picture's colour
// table, for pictures of 8 bits or fewer. Both picture builders call it
// before their own rules and keep those when the choice is the movie's own.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "document/movie_file.h"
#include "document/movie_format.h"
#include "document/viewer_document.h"

namespace vexil {

// A builder's own tables, for which the built-in names stand; each writes
// the colour table of a header block and never past its end.
struct BuilderTables {
  void (*mono)(std::span<std::uint8_t> header);
  void (*sixteen)(std::span<std::uint8_t> header);
  void (*system256)(std::span<std::uint8_t> header);
  // Where palette record k goes: entry k, or entry 255 - k for movies that
  // store their palettes reversed (RIFF).
  bool reversed;
};

enum class ChosenPalette {
  MovieChoice,  // nothing written: the builder applies the movie's rules
  Written,      // the colour table holds the chosen palette
  Failed,       // the choice cannot be met; doc.Result and doc.Reason say why
};

// Writes the chosen palette for a picture of doc.PicDepth bits: a built-in
// table by name; the movie's palette with that ID (file is the open movie,
// kind its form); or another movie's palette with that ID. Every entry of
// the table is written (entries that the palette does not reach stay black).
ChosenPalette WriteChosenPalette(ViewerDocument& doc, MovieFile& file, MovieFormat kind,
                                 const BuilderTables& tables, std::span<std::uint8_t> header);

// Why the chosen palette of the movie (a palette ID) cannot serve any of
// its pictures: the movie holds no palette of that ID. Empty when it does,
// or when the choice is not one of the movie's palettes. Said once for the
// movie rather than once for each picture of 8 bits or fewer.
std::string MissingMoviePalette(const ViewerDocument& doc);

}  // namespace vexil
