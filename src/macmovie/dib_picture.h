// Builds the picture of the bitmap at CurIndex of a resource-fork movie.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/message_sink.h"
#include "document/movie_source.h"
#include "document/movie_file.h"
#include "document/viewer_document.h"
#include "macmovie/bitd_decoders.h"

namespace vexil {

// Returns 1 when hDibHeader and hDibBits hold the new picture, 0 otherwise.
// Messages about unsupported bitmaps go to the sink with the caption
// "MakeDIBPicture".
std::int16_t MakeDIBPicture(ViewerDocument& doc, const MovieSource& source, MessageSink& sink);

// Replaces hDibHeader with a zero-filled BITMAPINFOHEADER for the current
// cast values and the colour table of PicDepth (2^PicDepth entries for depths
// 0 to 8, none above). 1 on success, 0 when the block cannot be obtained
// (hDibHeader is then absent). file is the open movie, for its palettes.
std::int16_t MakeDIBHeader(ViewerDocument& doc, MovieFile& file);

inline constexpr std::string_view kMakeDIBPictureCaption = "MakeDIBPicture";
inline constexpr std::string_view kUncompressed4BitText = "4ﾋﾞｯﾄ非圧縮はまだ実装していません。";
inline constexpr std::string_view kUnsupportedDepthText = "16,256,32K,1670万色以外は表示できません";

// The decoder for a depth and a stored length n against the unpacked size
// RowBytes x PicHeight (both as unsigned 32-bit numbers); when there is none,
// the message that says why.
struct DecoderChoice {
  BitdDecoder decoder = nullptr;
  std::string_view message;
};
DecoderChoice ChooseDecoder(std::int16_t depth, std::uint32_t n, std::uint32_t size);

}  // namespace vexil
