// The libsndfile functions the linked-sound reader uses, taken from the
// shared library when the first linked WAV or AIFF file is read: linked in,
// libsndfile brings FLAC, Vorbis, Opus, Ogg and LAME along, all mapped at
// every start of a run that reads no sound.
#pragma once

#include <sndfile.h>

#include <string>

namespace vexil {

struct LibSndfile {
  decltype(&::sf_open_virtual) openVirtual;
  decltype(&::sf_close) close;
  decltype(&::sf_strerror) strerror;
  decltype(&::sf_readf_short) readf_short;
};

// Loaded once per process. nullptr when the library or one of its functions
// cannot be found, with a reason for people in why.
const LibSndfile* LoadLibSndfile(std::string& why);

}  // namespace vexil
