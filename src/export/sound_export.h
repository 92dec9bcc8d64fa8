// Writes the sound members of a loaded movie as WAV files
// (<stem>-sound-NNNN.wav, by position among the sounds), and with
// originals the MPEG audio kept in the movie as it is (.mp3).
#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

#include "document/viewer_document.h"
#include "export/export_options.h"
#include "export/movie_output.h"

namespace vexil {

// False when the movie stops (an output fault that will repeat, a cancel).
bool ExportSounds(const ViewerDocument& doc, const std::string& stem, const ExportOptions& options,
                  MovieOutput& output, MovieResult& result, std::stop_token stop,
                  const std::function<void()>& onFile);

// "<stem>-sound-NNNN<extension>": the name of sound `position`'s file.
std::string SoundFileName(std::string_view stem, int position, std::string_view extension);

// "member 1:5" for messages.
std::string MemberLabel(int library, unsigned member);

}  // namespace vexil
