// The reference pictures and member lists of the shared real files
// (expected/NAME/NNNN.png and members.tsv), and a picture on the viewer's
// document compared with one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/bitmap_facts.h"
#include "document/viewer_document.h"

namespace vexil::fixtures {

struct Rgba {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // R, G, B, A per pixel, top row first
};

std::optional<Rgba> ReadPng(const std::filesystem::path& path);

// One row of a members.tsv, in position order.
struct ReferenceMember {
  int library = 0, member = 0;
  std::string name;
  int width = 0, height = 0;
  std::string alpha;  // "none", "alfa", "plane", "unconfirmed", ...
};

std::vector<ReferenceMember> ReadReferenceMembers(const std::filesystem::path& tsv);

// Pixels of the document's picture whose colour (and alpha, where the
// member list says it has some: "alfa", "plane") differ from the reference.
int WrongPixels(const ViewerDocument& doc, const Rgba& expected, const std::string& alpha);

// The reference picture of a position: "0007.png".
std::string ReferencePngName(std::size_t position);

// The position's facts name the row's member: cast library, number, name.
void ExpectRowMember(const BitmapFacts& facts, const ReferenceMember& row);

// The picture the document shows equals the reference PNG: its size, its
// pixels (alpha as the row's `alpha` says), and no alpha where it says none.
void ExpectShowsReference(const ViewerDocument& doc, const std::filesystem::path& png,
                          const std::string& alpha);

}  // namespace vexil::fixtures
