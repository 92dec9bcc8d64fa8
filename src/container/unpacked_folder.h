// The files an unpacker left in a folder, read back as wrapped files: each
// data file with the resource fork that unar writes beside it as AppleDouble
// ("NAME.rsrc" or "._NAME"), all bytes held in memory.
#pragma once

#include <cstdint>
#include <filesystem>

#include "container/container_form.h"

namespace vexil {

// Paths are relative to root; links are skipped. Reading stops with a
// problem once the bytes read would pass cap.
Unwrapped ReadUnpackedFolder(const std::filesystem::path& root, std::uint64_t cap);

}  // namespace vexil
