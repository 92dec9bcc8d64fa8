// What an export writes for one member, and what the viewer shows or saves
// of it: each file's extension and bytes. Texts give their UTF-8 text
// (".txt") and RTF (".rtf"), scripts their source (".ls"), media their
// stored file, shapes an SVG; facts-only kinds give nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "members/cast_member.h"

namespace vexil::members {

struct MemberFile {
  std::string_view extension;  // ".txt", ".rtf", ".ls", ".swf", ".svg", ...
  std::vector<std::uint8_t> bytes;
  // Why the file cannot be made (a damaged run table for the RTF); the
  // bytes are then empty and nothing is written.
  std::string problem;
};

// The extensions the member's files have, in order, without making them.
std::vector<std::string_view> MemberFileExtensions(const CastMember& member);

// Why the member cannot make its file of that extension; empty when it can.
std::string MemberFileProblem(const CastMember& member, std::string_view extension);

// The files themselves.
std::vector<MemberFile> MemberFiles(const CastMember& member);

}  // namespace vexil::members
