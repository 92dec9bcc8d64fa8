/*
 * Turns the position text, counted from 1, into a ShowBitmap call counted from 0, or returns the
 * sentence that says why nothing was shown.
 */
#include "shell/start_position.h"

#include "shell/viewer_window.h"

namespace vexil::shell {

QString ShowStartPosition(ViewerWindow& window, const QString& value) {
  bool number = false;
  const int position = value.toInt(&number);
  const ViewerDocument& doc = window.document();
  // Without a movie the count is 0, so no number passes the range test and the reasons below
  // apply.
  const int bitmaps = doc.MovieLoaded() ? doc.BitmapCount : 0;
  if (number && position >= 1 && position <= bitmaps) {
    window.ShowBitmap(position - 1);
    return {};
  }
  if (!doc.MovieLoaded()) return QStringLiteral("--position %1: no movie is open").arg(value);
  if (bitmaps <= 0) return QStringLiteral("--position %1: the movie has no bitmaps").arg(value);
  return QStringLiteral("--position %1 is out of range: the movie's bitmaps are 1 to %2")
      .arg(value)
      .arg(bitmaps);
}

}  // namespace vexil::shell
