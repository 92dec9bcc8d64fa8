// The libmpg123 functions the MPEG audio decoder uses, taken from the shared
// library when the first MP3 or Shockwave Audio member is decoded: a bitmap
// export never needs it, and mapping it at every start costs a one-movie run
// a noticeable part of its time.
#pragma once

#include <mpg123.h>

#include <string>

namespace vexil {

struct LibMpg123 {
  decltype(&::mpg123_new) create;
  decltype(&::mpg123_delete) destroy;
  decltype(&::mpg123_close) close;
  decltype(&::mpg123_strerror) strerror;
  decltype(&::mpg123_plain_strerror) plain_strerror;
  decltype(&::mpg123_param) param;
  decltype(&::mpg123_format_none) format_none;
  decltype(&::mpg123_rates) rates;
  decltype(&::mpg123_format) format;
  decltype(&::mpg123_open_feed) open_feed;
  decltype(&::mpg123_feed) feed;
  decltype(&::mpg123_read) read;
  decltype(&::mpg123_getformat) getformat;
};

// Loaded once per process. nullptr when the library or one of its functions
// cannot be found, with a reason for people in why.
const LibMpg123* LoadLibMpg123(std::string& why);

}  // namespace vexil
