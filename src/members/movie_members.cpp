/*
 * Chooses a reader by comparing the document's format with a small table of function pointers, and
 * returns whatever that reader gives. The adapters share one signature so that a row can hold any
 * of them, and each hands the chosen encoding on untouched. A format without a row ends in nothing
 * and a fixed reason.
 */
#include "members/movie_members.h"

#include <array>

#include "members/resource_members.h"
#include "members/rifx_members.h"
#include "rifxmovie/rifx_state.h"

namespace vexil::members {

namespace {

using Encoding = std::optional<text::TextEncoding>;

std::optional<MovieMembers> FromRifx(const ViewerDocument& doc, const Encoding& encoding,
                                     std::string& reason) {
  // A cast already held for the document is used as it is, which spares a second read of the index
  // and cannot fail, so `reason` stays untouched. Only without that state is the source read, and
  // then nothing may come back.
  if (const rifx::RifxState* state = rifx::StateOf(doc))
    return ReadRifxMembers(state->cast, encoding);
  return ReadRifxMembers(doc.Source, encoding, reason);
}

std::optional<MovieMembers> FromResourceFork(const ViewerDocument& doc, const Encoding& encoding,
                                             std::string& reason) {
  return ReadResourceForkMembers(doc.Source, encoding, reason);
}

std::optional<MovieMembers> FromRiff(const ViewerDocument& doc, const Encoding& encoding,
                                     std::string& reason) {
  return ReadRmmpMembers(doc.Source, encoding, reason);
}

struct MovieKindRow {
  MovieFormat format;
  std::optional<MovieMembers> (*read)(const ViewerDocument&, const Encoding&, std::string&);
};

constexpr std::array kMovieKinds{
    MovieKindRow{MovieFormat::ResourceFork, FromResourceFork},
    MovieKindRow{MovieFormat::Riff, FromRiff},
    MovieKindRow{MovieFormat::Rifx, FromRifx},
};

}  // namespace

std::optional<MovieMembers> ReadMovieMembers(const ViewerDocument& doc, const Encoding& encoding,
                                             std::string& reason) {
  for (const MovieKindRow& row : kMovieKinds)
    if (row.format == doc.Format) return row.read(doc, encoding, reason);
  reason = "the members of this kind of movie are not read";
  return std::nullopt;
}

}  // namespace vexil::members
