// A picture taken out of the viewer by dragging: written as a BMP file under
// the exporter's name in a private folder, offered as that file's URL and as
// an image.
#pragma once

#include <QMimeData>
#include <QString>
#include <memory>

#include "shell/movie_ref.h"

namespace vexil::shell {

// Builds bitmap `position` in a document of its own and saves it in folder;
// nullptr when it cannot be built or saved.
std::unique_ptr<QMimeData> PictureDragData(const MovieRef& movie, int position,
                                           const QString& folder);

}  // namespace vexil::shell
