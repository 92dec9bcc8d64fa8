// Builds the picture of the bitmap at CurIndex of a resource-fork movie.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/message_sink.h"
#include "document/movie_file.h"
#include "document/movie_source.h"
#include "document/viewer_document.h"
#include "macmovie/bitd_decoders.h"

namespace vexil {

// Returns 1 when hDibHeader and hDibBits hold the new picture, 0 otherwise.
// Messages about unsupported bitmaps go to the sink with the caption
// "MakeDIBPicture".
// On 0, doc.Result and doc.Reason say why.
std::int16_t MakeDIBPicture(ViewerDocument& doc, const MovieSource& source, MessageSink& sink);
// The same from a movie already open, so that many pictures of one movie
// are built with one open file; the file's position is left anywhere.
std::int16_t MakeDIBPicture(ViewerDocument& doc, MovieFile& file, MessageSink& sink);

// Replaces hDibHeader with a zero-filled BITMAPINFOHEADER for the current
// cast values and the colour table of PicDepth (2^PicDepth entries for depths
// 0 to 8, none above): the palette chosen in doc.Palette, else the movie's
// own rules. 1 on success, 0 when the block cannot be obtained or the chosen
// palette cannot be had (hDibHeader is then absent, Reason says why). file
// is the open movie, for its palettes.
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
