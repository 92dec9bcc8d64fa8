// The libpng functions the PNG writer uses, taken from the shared library
// when the first PNG is written rather than at every start: linked in,
// libpng and zlib are mapped and relocated at each run, which costs a BMP
// export or a listing about 1.5 ms of a few milliseconds' start.
#pragma once

#include <png.h>

#include <string>

namespace vexil {

struct LibPng {
  decltype(&::png_create_write_struct) create_write_struct;
  decltype(&::png_create_info_struct) create_info_struct;
  decltype(&::png_destroy_write_struct) destroy_write_struct;
  decltype(&::png_set_longjmp_fn) set_longjmp_fn;
  decltype(&::png_set_write_fn) set_write_fn;
  decltype(&::png_set_IHDR) set_IHDR;
  decltype(&::png_set_PLTE) set_PLTE;
  decltype(&::png_set_tRNS) set_tRNS;
  decltype(&::png_set_filter) set_filter;
  decltype(&::png_set_rows) set_rows;
  decltype(&::png_write_png) write_png;
  decltype(&::png_get_io_ptr) get_io_ptr;
  decltype(&::png_get_error_ptr) get_error_ptr;
  decltype(&::png_error) error;
  decltype(&::png_longjmp) longjmp;
};

// Loaded once per process. nullptr when the library or one of its functions
// cannot be found, with a reason for people in why.
const LibPng* LoadLibPng(std::string& why);

}  // namespace vexil
