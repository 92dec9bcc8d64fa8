// The bytes of a WAV file of PCM samples. A writer of our own: the header is
// 44 bytes, and the bytes go through the exporter's one way of writing a
// file whole (a nameless file renamed into place), which a library that
// opens its own files would bypass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/sound_facts.h"

namespace vexil {

// False and a problem when the facts do not describe the samples (a
// channel count, bits or rate a WAV cannot carry, a size over 4 GiB).
bool WavFileBytes(const DecodedSound& sound, std::vector<std::uint8_t>& out, std::string& problem);

}  // namespace vexil
