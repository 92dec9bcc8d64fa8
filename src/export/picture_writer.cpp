#include "export/picture_writer.h"

#include <cerrno>
#include <vector>

#include "bmp/bmp_file_bytes.h"
#include "document/reason.h"
#include "export/dib_pixels.h"
#include "export/png_encode.h"
#include "export/whole_file.h"

namespace vexil {

namespace {

WriteResult Written(int error) {
  WriteResult result;
  result.written = error == 0;
  result.error = error;
  if (error) result.reason = SystemReason(error);
  return result;
}

WriteResult Refused(std::string reason) {
  WriteResult result;
  result.pictureRefused = true;
  result.reason = std::move(reason);
  return result;
}

WriteResult WriteBmp(const ViewerDocument& doc, const std::filesystem::path& file,
                     FileNaming naming) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!BmpFileBytes(doc, bytes, why)) return Refused(std::move(why));
  return Written(WriteWholeFile(file, bytes, naming));
}

WriteResult WritePng(const ViewerDocument& doc, const std::filesystem::path& file,
                     const std::optional<Transparency>& transparency, FileNaming naming) {
  DibPixels pixels;
  std::string reason;
  if (!ReadDibPixels(doc.hDibHeader.bytes(), doc.hDibBits.bytes(), pixels, reason))
    return Refused(std::move(reason));
  std::vector<std::uint8_t> bytes;
  if (!EncodePng(pixels, transparency, bytes, reason, doc.PictureAlpha()))
    return Refused(std::move(reason));
  return Written(WriteWholeFile(file, bytes, naming));
}

}  // namespace

WriteResult WritePicture(const ViewerDocument& doc, const std::filesystem::path& file,
                         const ExportOptions& options) {
  if (options.format == PictureFormat::Png)
    return WritePng(doc, file, options.transparency, options.naming);
  return WriteBmp(doc, file, options.naming);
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
