// The exporter's messages on standard error, in the Unix way:
// "vexil-export: PATH: reason", one line each.
#pragma once

#include <string>
#include <string_view>

#include "document/message_sink.h"
#include "export/export_results.h"

namespace vexil::cli {

inline constexpr std::string_view kProgram = "vexil-export";

// The text with each control character written as an escape (\n, \t, \r,
// \xNN), so that a name from a file or archive cannot forge lines of its own.
std::string Printable(std::string_view text);

// "vexil-export: subject: text", both escaped.
void Report(std::string_view subject, std::string_view text);

// Everything worth saying about one movie's export. verbose adds the
// viewer's own messages ("caption: text"); quiet drops what is only news.
void ReportMovie(const MovieResult& result, bool verbose, bool quiet);

// Prints the viewer's messages as "caption: text" lines when verbose, and
// keeps them for the caller otherwise.
class VerboseSink : public MessageSink {
 public:
  explicit VerboseSink(bool verbose) : verbose_(verbose) {}
  void Show(std::string_view text, std::string_view caption, MessageStyle) override;

 private:
  bool verbose_;
};

}  // namespace vexil::cli
