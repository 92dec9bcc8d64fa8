// Going straight to one bitmap (the cast sheet, Home and End, a rebuild with
// another palette) by the same build a click makes, so that the position,
// the direction and the menus stay exactly as stepping leaves them.
#pragma once

#include "document/viewer_document.h"
#include "document/viewer_host.h"

namespace vexil {

// Builds bitmap `position` (0 to BitmapCount - 1) as the click that reaches
// it would: going forward CurIndex is set to it before the step, going
// backward to the position after it, and then WMLButtonDown runs, messages
// included. Afterwards CurIndex is what that click leaves. False, and nothing
// changed, when no movie is loaded or the position names no bitmap.
bool ShowPosition(ViewerDocument& doc, ViewerHost& host, int position);

// The position the last step built: going forward the one before CurIndex
// (the end position when CurIndex is 0), going backward CurIndex itself.
// BitmapCount, the end position, names no bitmap.
int ShownPosition(const ViewerDocument& doc);

}  // namespace vexil
