#include "viewer/show_position.h"

#include "viewer/stepping.h"

namespace vexil {

bool ShowPosition(ViewerDocument& doc, ViewerHost& host, int position) {
  if (!doc.MovieLoaded() || position < 0 || position >= doc.BitmapCount) return false;
  // Backward, the click first moves to the previous position, so it starts
  // one after the one wanted; BitmapCount - 1 + 1 is still in range.
  doc.CurIndex = static_cast<std::int16_t>(doc.Forward ? position : position + 1);
  WMLButtonDown(doc, host);
  return true;
}

int ShownPosition(const ViewerDocument& doc) {
  if (!doc.Forward) return doc.CurIndex;
  return doc.CurIndex == 0 ? doc.BitmapCount : doc.CurIndex - 1;
}

}  // namespace vexil
