// What opening and stepping ask of the window they run in. The Qt main window
// implements it over its scroll area; tests record the calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/message_sink.h"

namespace vexil {

// Size of the client area (the viewport) in pixels.
struct ClientSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

class ViewerHost : public MessageSink {
 public:
  // Turns the busy indication (the wait cursor) on or off.
  virtual void SetBusy(bool busy) = 0;
  virtual ClientSize GetClientSize() const = 0;
  // Stores both scroll ranges in pixels; a range of 0 or less allows no
  // scrolling. Each scroll bar runs from 0 to the smaller of its range and
  // 32767, and the scroll position is kept inside the new ranges.
  virtual void SetRange(std::int32_t xRange, std::int32_t yRange) = 0;
  // Clamps each coordinate into 0 to its range and brings that picture point
  // to the top-left corner of the client area.
  virtual void ScrollTo(std::int32_t x, std::int32_t y) = 0;
  // Marks the whole client area for repainting, erasing the background first
  // when asked to.
  virtual void Invalidate(bool erase) = 0;
  // Paints what is marked for repainting now, before returning.
  virtual void UpdateWindow() = 0;
  virtual void SetTitle(std::string_view title) = 0;
  // Asks which of the movies inside one file to open, each described by one
  // line; `problems` say what of the file could not be read (English, one
  // line each), empty when it was read whole. Nothing when the person
  // declines. Hosts without a person to ask take the first.
  virtual std::optional<std::size_t> ChooseMovie(const std::vector<std::string>& choices,
                                                 const std::vector<std::string>& /*problems*/) {
    if (choices.empty()) return std::nullopt;
    return 0;
  }
};

}  // namespace vexil
