// Zip archives, read through libarchive.
#pragma once

#include "container/container_form.h"

namespace vexil {

// How many times its archive's size a zip entry may decode to: deflate
// cannot expand beyond about 1032 to 1, so anything larger is a bomb.
inline constexpr std::uint64_t kZipMostExpansion = 1032;

// Named "zip": 'PK\3\4' (or the end record 'PK\5\6' of an empty or spanned
// archive) at the start.
ContainerForm ZipForm();

}  // namespace vexil
