// Zip archives and ISO 9660 images, read through libarchive.
#pragma once

#include "container/container_form.h"

namespace vexil {

// How many times its archive's size a zip entry may decode to: deflate
// cannot expand beyond about 1032 to 1, so anything larger is a bomb. An ISO
// 9660 image stores its files as they are, so none may exceed the image.
inline constexpr std::uint64_t kZipMostExpansion = 1032;

// Named "zip": 'PK\3\4' (or the end record 'PK\5\6' of an empty or spanned
// archive) at the start.
ContainerForm ZipForm();

// Named "ISO 9660": a volume descriptor "CD001" at sector 16, 17 or 18.
ContainerForm Iso9660Form();

// True when the source carries an ISO 9660 volume descriptor, whatever else
// it starts with (a hybrid CD starts with an Apple partition map).
bool CarriesIso9660(const MovieSource& source);

}  // namespace vexil
