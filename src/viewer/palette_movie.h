// A palette of another movie as a person names it: by a file that may wrap
// the movie (MacBinary, AppleDouble, a disk image or archive of one movie).
// The movie inside is found as opening finds it and the palette looked up
// there once, so that a choice that cannot work is refused at once instead
// of failing every picture built with it.
#pragma once

#include <string>

#include "document/movie_format.h"
#include "document/palette_override.h"

namespace vexil {

// For an OtherMovie choice whose otherMovie names a file: points otherMovie
// at the movie's own bytes inside it and checks that the palette with
// clutId is there and whole. `forMovie` is the kind of the movie the palette
// is for (None when not known), whose builder must be able to take it.
// False, with why (English, one line, without the file's name), when the
// file holds no movie or several, or not that palette. Other choices are
// left as they are.
bool ResolvePaletteMovie(PaletteOverride& choice, MovieFormat forMovie, std::string& why);

}  // namespace vexil
