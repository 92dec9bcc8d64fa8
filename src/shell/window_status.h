// What the status bar and the facts panel say when no picture of the open
// movie is on screen: no movie (and why the last open failed), a movie just
// opened, the end of the cast. They never show a position with no picture
// of its own as if it were one, nor a picture that could not be shown as
// another one.
#pragma once

#include <QString>
#include <optional>

namespace vexil::shell {

struct WindowState {
  bool movieLoaded = false;
  int bitmaps = 0;
  // The file of the open that left no movie loaded, and why; empty when the
  // last open succeeded or none was tried.
  QString failedFile;
  QString failure;
  // The movie open before that failed open, which Open Recent offers first;
  // empty when there was none.
  QString previousMovie;
  // The position (counted from 0) of the open movie's picture on screen;
  // nothing when the picture there, if any, is not one (a movie was opened
  // since it was built, or stepping reached the end of the cast).
  std::optional<int> shown;
  // Whether a step has run since the movie was opened.
  bool stepped = false;
  // The position the last step could not show, and why (empty when the
  // builder gave no reason).
  std::optional<int> failed;
  QString failedWhy;
  // The sounds of a movie without bitmaps, which the text points to.
  int sounds = 0;
};

// The text for both, or nothing when a picture of the movie is shown.
std::optional<QString> NoPictureText(const WindowState& state);

}  // namespace vexil::shell
