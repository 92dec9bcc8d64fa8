// Filling a document's Reason and Result: one line of English, without the
// file name (the caller adds it), beside every 0 answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/movie_source.h"
#include "document/viewer_document.h"

namespace vexil {

// Sets Result and Reason and returns 0, so that a refusal reads
// `return Fail(doc, Outcome::Damaged, "...");`.
std::int16_t Fail(ViewerDocument& doc, Outcome why, std::string text);

// Nothing to report: Result Done, Reason empty.
void ClearReason(ViewerDocument& doc);

// The system's words for an errno value ("No such file or directory").
std::string SystemReason(int error);

// Why a source could not be opened: the system's words for a file (error is
// the errno of the failed open), or that bytes in memory could not be made.
std::string OpenFailure(const MovieSource& source, int error);

// True when the source is a folder on disk, which opens but holds no bytes.
bool IsFolder(const MovieSource& source);

// "1 bitmap", "218 bitmaps".
std::string CountOf(std::uint64_t n, std::string_view noun);

}  // namespace vexil
