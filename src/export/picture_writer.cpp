#include "export/picture_writer.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "bmp/bmp_file_bytes.h"
#include "export/dib_pixels.h"
#include "export/png_encode.h"
#include "export/whole_file.h"

namespace vexil {

namespace {

WriteResult Written(int error) {
  WriteResult result;
  result.written = error == 0;
  result.error = error;
  if (error) result.reason = std::strerror(error);
  return result;
}

WriteResult Refused(std::string reason) {
  WriteResult result;
  result.pictureRefused = true;
  result.reason = std::move(reason);
  return result;
}

WriteResult WriteBmp(const ViewerDocument& doc, const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes;
  if (!BmpFileBytes(doc, bytes))
    return Refused("the picture's size cannot be written as a BMP file");
  return Written(WriteWholeFile(file, bytes));
}

WriteResult WritePng(const ViewerDocument& doc, const std::filesystem::path& file,
                     const std::optional<Transparency>& transparency) {
  DibPixels pixels;
  std::string reason;
  if (!ReadDibPixels(doc.hDibHeader.bytes(), doc.hDibBits.bytes(), pixels, reason))
    return Refused(std::move(reason));
  std::vector<std::uint8_t> bytes;
  if (!EncodePng(pixels, transparency, bytes, reason)) return Refused(std::move(reason));
  return Written(WriteWholeFile(file, bytes));
}

}  // namespace

WriteResult WritePicture(const ViewerDocument& doc, const std::filesystem::path& file,
                         PictureFormat format, const std::optional<Transparency>& transparency) {
  if (format == PictureFormat::Png) return WritePng(doc, file, transparency);
  return WriteBmp(doc, file);
}

bool FaultRepeats(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
    case EDQUOT:
    case ENOTDIR:
    case ENOENT:
      return true;
    default:
      return false;
  }
}

}  // namespace vexil
