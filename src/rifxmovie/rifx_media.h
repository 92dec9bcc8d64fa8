// What a member's media chunk ("ediM") holds, told from its first bytes: a
// JPEG that stands for the picture, or the PNG, GIF or JPEG file the
// picture was imported from, kept as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vexil::rifx {

enum class MediaKind { None, Jpeg, Png, Gif, Other };

MediaKind SniffMedia(std::span<const std::uint8_t> head);

// "jpeg", "png", "gif", "other", "none" for listings.
std::string_view MediaKindName(MediaKind kind);
// The file name extension of a kept file of that kind (".jpg", ".png",
// ".gif"); empty for kinds that are not image files.
std::string_view MediaExtension(MediaKind kind);

// How many leading bytes SniffMedia looks at.
inline constexpr std::size_t kMediaSniffLength = 8;

}  // namespace vexil::rifx
