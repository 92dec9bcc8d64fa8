/*
 * Turns an export's results and the viewer's messages into lines on standard error. Message and
 * Report put a prefix before the text and pass the variable parts through Printable before Line
 * writes them, so one call gives one line whatever the text holds. ReportMovie goes through a
 * movie's result in a fixed order: stored viewer messages when verbose, notices, pictures that
 * failed, and last the outcome of the movie as a whole.
 */
#include "diagnostics.h"

#include <cstdio>
#include <string>

namespace vexil::cli {

namespace {

// A string_view need not end in a zero byte, so its length goes to fwrite instead of leaving a
// string function to look for the end.
void Line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

void Message(std::string_view caption, std::string_view text) {
  Line(Printable(caption) + ": " + Printable(text));
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Compared as unsigned, bytes from 0x80 up pass unchanged and UTF-8 names stay readable; as a
    // signed char they would be negative, fall below 0x20 and be escaped.
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      // High half first: byte 0x1B gives kHex[1] and kHex[11], written as \x1B.
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

void Report(std::string_view subject, std::string_view text) {
  Line(std::string(kProgram) + ": " + Printable(subject) + ": " + Printable(text));
}

void VerboseSink::Show(std::string_view text, std::string_view caption, MessageStyle) {
  if (!verbose_) return;
  Message(caption, text);
}

void ReportMovie(const MovieResult& result, bool verbose, bool quiet) {
  if (verbose)
    for (const ViewerMessage& message : result.viewerMessages)
      Message(message.caption, message.text);
  for (const std::string& notice : result.notices) Report(result.label, notice);
  for (const PictureResult& picture : result.pictures) {
    if (SaidForTheMovie(result, picture)) continue;
    // The order of these branches matters: members are taken first, so the next branch, open to
    // each kind but Bitmap, can call whatever is not a sound a palette.
    if (picture.outcome == PictureOutcome::NotBuilt && picture.kind == FileKind::Member)
      Report(result.label,
             picture.member + ", " + picture.file.filename().string() + ": " + picture.reason);
    else if (picture.outcome == PictureOutcome::NotBuilt && picture.kind != FileKind::Bitmap)
      Report(result.label, std::string(picture.kind == FileKind::Sound ? "sound " : "palette ") +
                               std::to_string(picture.position) + " (" + picture.member +
                               "): " + picture.reason);
    else if (picture.outcome == PictureOutcome::NotBuilt)
      Report(result.label, "position " + std::to_string(picture.position) + " (ID " +
                               std::to_string(picture.id) + "): " + picture.reason);
    else if (picture.outcome == PictureOutcome::NotWritten)
      Report(picture.file.string(), picture.reason);
  }
  switch (result.outcome) {
    case MovieOutcome::NotLoaded:
    case MovieOutcome::OutputFault:
      Report(result.label, result.reason);
      break;
    case MovieOutcome::NoBitmaps:
      if (!quiet) Report(result.label, "the movie holds no bitmaps; nothing to write");
      break;
    case MovieOutcome::Cancelled:
      // Only movies that had begun; the rest were never touched.
      if (!quiet && !result.pictures.empty())
        Report(result.label, "cancelled after " + std::to_string(result.pictures.size()) + " of " +
                                 std::to_string(result.bitmaps) + " positions");
      break;
    case MovieOutcome::Exported:
      break;
  }
}

}  // namespace vexil::cli
