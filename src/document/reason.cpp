/*
 * Words failures as short texts and records them in the document. Fail and ClearReason set Result
 * and Reason together, so an old text never stays beside a new outcome.
 */
#include "document/reason.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace vexil {

std::int16_t Fail(ViewerDocument& doc, Outcome why, std::string text) {
  doc.Result = why;
  doc.Reason = std::move(text);
  return 0;
}

void ClearReason(ViewerDocument& doc) {
  doc.Result = Outcome::Done;
  doc.Reason.clear();
}

std::string SystemReason(int error) {
  // Zero is no error, and the system's text for it could read as success.
  if (error == 0) return "unknown error";
  return std::generic_category().message(error);
}

bool IsFolder(const MovieSource& source) {
  std::error_code ec;
  // With ec given, a path that cannot be examined counts as no folder instead of throwing.
  return !source.memory && !source.lazy && std::filesystem::is_directory(source.path, ec);
}

std::string OpenFailure(const MovieSource& source, int error) {
  if (source.memory || source.lazy) return "its bytes cannot be made";
  // fopen accepts a folder for reading on some systems; say what it is.
  if (IsFolder(source)) return SystemReason(EISDIR);
  return SystemReason(error);
}

std::string CountOf(std::uint64_t n, std::string_view noun) {
  std::string text = std::to_string(n) + " " + std::string(noun);
  if (n != 1) text += 's';
  return text;
}

}  // namespace vexil
