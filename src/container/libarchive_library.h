// The libarchive functions the zip and ISO 9660 readers use, taken from the
// shared library when the first such container is opened rather than at
// every start: linked in, libarchive and the libraries it needs in turn (XML,
// ICU, crypto, five compressors) are mapped and relocated at each run, which
// made vexil-export start in 4.1 ms instead of 3.4, and most runs never meet
// an archive.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <string>

namespace vexil {

struct LibArchive {
  decltype(&::archive_read_new) read_new;
  decltype(&::archive_read_free) read_free;
  decltype(&::archive_read_support_format_zip) support_format_zip;
  decltype(&::archive_read_support_format_iso9660) support_format_iso9660;
  decltype(&::archive_read_set_callback_data) set_callback_data;
  decltype(&::archive_read_set_read_callback) set_read_callback;
  decltype(&::archive_read_set_skip_callback) set_skip_callback;
  decltype(&::archive_read_set_seek_callback) set_seek_callback;
  decltype(&::archive_read_open1) open1;
  decltype(&::archive_read_next_header) next_header;
  decltype(&::archive_read_data) read_data;
  decltype(&::archive_error_string) error_string;
  decltype(&::archive_entry_pathname_utf8) entry_pathname_utf8;
  decltype(&::archive_entry_pathname) entry_pathname;
  decltype(&::archive_entry_filetype) entry_filetype;
  decltype(&::archive_entry_size_is_set) entry_size_is_set;
  decltype(&::archive_entry_size) entry_size;
  decltype(&::archive_entry_is_encrypted) entry_is_encrypted;
  decltype(&::archive_entry_hardlink_utf8) entry_hardlink_utf8;
  decltype(&::archive_entry_hardlink) entry_hardlink;
};

// Loaded once per process. nullptr when the library or one of its functions
// cannot be found, with a reason for people in why.
const LibArchive* LoadLibArchive(std::string& why);

}  // namespace vexil
