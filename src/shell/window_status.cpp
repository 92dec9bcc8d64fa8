#include "shell/window_status.h"

namespace vexil::shell {

std::optional<QString> NoPictureText(const WindowState& state) {
  if (!state.movieLoaded) {
    if (state.failedFile.isEmpty()) return QStringLiteral("No movie open.");
    if (state.failure.isEmpty())
      return QStringLiteral("No movie loaded: %1 could not be opened.").arg(state.failedFile);
    return QStringLiteral("No movie loaded: %1: %2.").arg(state.failedFile, state.failure);
  }
  if (state.bitmaps <= 0) return QStringLiteral("The movie has no bitmaps.");
  if (state.shown) return std::nullopt;
  const QString count = state.bitmaps == 1 ? QStringLiteral("1 bitmap")
                                           : QStringLiteral("%1 bitmaps").arg(state.bitmaps);
  if (state.stepped)
    return QStringLiteral("End of the cast (%1): the picture appears at the next step.").arg(count);
  return QStringLiteral("%1: the picture appears at the next step.").arg(count);
}

}  // namespace vexil::shell
