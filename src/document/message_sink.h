// Where the program's message boxes go: the Qt window shows them, the
// exporter prints them, tests record them.
#pragma once

#include <string_view>

namespace vexil {

// The two message box styles the program uses, by their platform values.
enum class MessageStyle : unsigned { Ok = 0x00, IconHand = 0x10 };

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Shows a modal message; texts are UTF-8.
  virtual void Show(std::string_view text, std::string_view caption, MessageStyle style) = 0;
};

// A sink for work that shows no messages (counting, measuring).
class QuietSink : public MessageSink {
 public:
  void Show(std::string_view, std::string_view, MessageStyle) override {}
};

// The caption of the program's own failure messages.
inline constexpr std::string_view kAppCaption = "VexilView";

}  // namespace vexil
