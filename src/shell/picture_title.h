// The window title: the picture's while one is shown, the movie's before.
#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <optional>
#include <string>

#include "document/viewer_document.h"

namespace vexil::shell {

// The title has always had room for 79 bytes.
inline constexpr std::size_t kTitleLimit = 79;

// "File: <FileTitle> [ <CurIndex>/<BitmapCount> ] <PicWidth>x<PicHeight>
// <PicDepth> bit". A title longer than kTitleLimit bytes keeps its numbers and
// shortens the file name instead, cut between UTF-8 characters and ended with
// "...".
std::string PictureTitle(const ViewerDocument& doc);

// The picture a step built last: of which open, which movie and position.
struct ShownPicture {
  quint64 serial = 0;
  QString movie;
  int position = 0;
};

// The title for the window as it stands: PictureTitle while a picture is on
// screen, which then names the picture and its movie when it was built
// before the open movie was opened (its numbers stay the open movie's); the
// movie's name before its first picture; the program's name with no movie.
QString WindowTitle(const ViewerDocument& doc, bool pictureOnScreen,
                    const std::optional<ShownPicture>& built, quint64 serial);

}  // namespace vexil::shell
