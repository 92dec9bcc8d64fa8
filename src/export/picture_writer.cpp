/*
 * Encodes the current picture as BMP or PNG in memory, then passes the bytes to a writer.
 * WritePicture and WritePictureIn differ only in the callback that puts the bytes on disk, by path
 * or below an open folder. Encoding ends before that callback runs, so a refused picture touches
 * no file.
 */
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

// The error number stays 0, so a picture that cannot be encoded is not taken for a fault of the
// disk.
WriteResult Refused(std::string reason) {
  WriteResult result;
  result.pictureRefused = true;
  result.reason = std::move(reason);
  return result;
}

// Write(bytes) writes the file and answers the system's error number.
template <typename Write>
WriteResult WriteBmp(const ViewerDocument& doc, Write write) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!BmpFileBytes(doc, bytes, why)) return Refused(std::move(why));
  return Written(write(bytes));
}

template <typename Write>
WriteResult WritePng(const ViewerDocument& doc, const std::optional<Transparency>& transparency,
                     Write write) {
  DibPixels pixels;
  std::string reason;
  if (!ReadDibPixels(doc.hDibHeader.bytes(), doc.hDibBits.bytes(), pixels, reason))
    return Refused(std::move(reason));
  std::vector<std::uint8_t> bytes;
  // The alpha travels beside the pixels; EncodePng ignores it unless it holds one byte per pixel.
  if (!EncodePng(pixels, transparency, bytes, reason, doc.PictureAlpha()))
    return Refused(std::move(reason));
  return Written(write(bytes));
}

template <typename Write>
WriteResult WriteAs(const ViewerDocument& doc, const ExportOptions& options, Write write) {
  if (options.format == PictureFormat::Png) return WritePng(doc, options.transparency, write);
  return WriteBmp(doc, write);
}

}  // namespace

WriteResult WritePicture(const ViewerDocument& doc, const std::filesystem::path& file,
                         const ExportOptions& options) {
  return WriteAs(doc, options, [&](std::span<const std::uint8_t> bytes) {
    return WriteWholeFile(file, bytes, options.naming);
  });
}

WriteResult WritePictureIn(const ViewerDocument& doc, int folder, const std::filesystem::path& file,
                           const ExportOptions& options) {
  const std::string name = file.filename().string();
  return WriteAs(doc, options, [&](std::span<const std::uint8_t> bytes) {
    return WriteWholeFileIn(folder, name, file, bytes, options.naming);
  });
}

bool FaultRepeats(int error) {
  // ENOENT and ENOTDIR count because the folder itself is then gone or no folder. Other errors may
  // concern one file alone, so they do not stop the rest.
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
