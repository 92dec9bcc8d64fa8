// Prints the viewer's messages as "caption: text" lines on standard error.
#pragma once

#include <cstdio>
#include <string>

#include "document/message_sink.h"

namespace vexil::cli {

class StderrSink : public MessageSink {
 public:
  void Show(std::string_view text, std::string_view caption, MessageStyle) override {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
  }
};

}  // namespace vexil::cli
