// ISO 9660 images, read from their own directory records (see
// iso9660_volume.h): each file is handed on as pieces of the image.
#pragma once

#include "container/container_form.h"

namespace vexil {

// Named "ISO 9660": a volume descriptor "CD001" at sector 16, 17 or 18.
ContainerForm Iso9660Form();

// True when the source carries an ISO 9660 volume descriptor, whatever else
// it starts with (a hybrid CD starts with an Apple partition map).
bool CarriesIso9660(const MovieSource& source);

}  // namespace vexil
