/*
 * Chooses one sentence by testing the state in a fixed order: no movie, no bitmaps, a failed step,
 * a picture on screen, then a movie waiting for a step. The order matters: a failure is tested
 * before the shown picture, so a picture still on screen does not hide it.
 */
#include "shell/window_status.h"

namespace vexil::shell {

std::optional<QString> NoPictureText(const WindowState& state) {
  if (!state.movieLoaded) {
    if (state.failedFile.isEmpty()) return QStringLiteral("No movie open.");
    // Both texts go into one arg() call, which fills the places in a single pass; a "%2" inside a
    // file name is therefore left alone.
    QString text =
        state.failure.isEmpty()
            ? QStringLiteral("No movie loaded: %1 could not be opened.").arg(state.failedFile)
            : QStringLiteral("No movie loaded: %1: %2.").arg(state.failedFile, state.failure);
    if (!state.previousMovie.isEmpty())
      text += QStringLiteral(" File \u25b8 Open Recent reopens %1.").arg(state.previousMovie);
    return text;
  }
  if (state.bitmaps <= 0) {
    if (state.sounds <= 0) return QStringLiteral("The movie has no bitmaps.");
    return QStringLiteral("The movie has no bitmaps; View \u25b8 Sounds lists its %1.")
        .arg(state.sounds == 1 ? QStringLiteral("sound")
                               : QStringLiteral("%1 sounds").arg(state.sounds));
  }
  if (state.failed) {
    // Positions count from 0, so a failed value of 4 among 12 reads "Position 5 of 12 bitmaps".
    const QString where =
        QStringLiteral("Position %1 of %2 bitmaps").arg(*state.failed + 1).arg(state.bitmaps);
    return state.failedWhy.isEmpty()
               ? QStringLiteral("%1 cannot be shown.").arg(where)
               : QStringLiteral("%1 cannot be shown: %2.").arg(where, state.failedWhy);
  }
  if (state.shown) return std::nullopt;
  const QString count = state.bitmaps == 1 ? QStringLiteral("1 bitmap")
                                           : QStringLiteral("%1 bitmaps").arg(state.bitmaps);
  if (state.stepped)
    return QStringLiteral("End of the cast (%1): the picture appears at the next step.").arg(count);
  return QStringLiteral("%1: the picture appears at the next step.").arg(count);
}

}  // namespace vexil::shell
