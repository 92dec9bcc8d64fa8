/*
 * Loads the movie into a local document, selects and builds one bitmap there, saves it and wraps
 * the result for a drag. Each step needs the one before it, and the first that fails ends the call
 * with nullptr and no message.
 */
#include "shell/picture_drag.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include "bmp/save_bitmap.h"
#include "shell/dib_image.h"
#include "shell/export_all.h"
#include "viewer/movie_reader.h"

namespace vexil::shell {

namespace {

class SilentSink : public MessageSink {
 public:
  void Show(std::string_view, std::string_view, MessageStyle) override {}
};

}  // namespace

std::unique_ptr<QMimeData> PictureDragData(const MovieRef& movie, int position,
                                           const QString& folder) {
  SilentSink sink;
  ViewerDocument doc;
  // The position can be checked only once the load has set BitmapCount: with 5 bitmaps, 0 to 4
  // pass.
  if (!LoadCopy(doc, movie, sink) || position < 0 || position >= doc.BitmapCount) return nullptr;
  doc.CurIndex = static_cast<std::int16_t>(position);
  if (!BuildPicture(doc, sink) || !doc.PicturePresent()) return nullptr;
  const QString path = QDir(folder).filePath(QString::fromStdString(PictureName(movie, position)));
  if (!SaveBitmap(doc, QFile::encodeName(path).toStdString())) return nullptr;
  auto data = std::make_unique<QMimeData>();
  data->setUrls({QUrl::fromLocalFile(path)});
  // A failed conversion leaves the image out; the file's URL is still offered.
  if (std::optional<QImage> image = DibToImage(doc.hDibHeader.bytes(), doc.hDibBits.bytes()))
    data->setImageData(*image);
  return data;
}

}  // namespace vexil::shell
