#include "base_view/common/control/picture_file.h"

#include <QImageReader>
#include <QPainter>

namespace client_mirel {
namespace {

QPixmap Decode(const QString& path, const QSize& size) {
  QImageReader reader(path);
  // Vector images are rendered at this size, so they stay sharp.
  reader.setScaledSize(size);
  reader.setQuality(100);
  return QPixmap::fromImage(reader.read());
}

}  // namespace

void PictureFile::setPath(const QString& path) {
  path_ = path;
  decoded_size_ = QSize();
}

void PictureFile::draw(QPainter& painter, const QRect& target) {
  if (!isSet() || target.isEmpty()) return;
  const QSize size = target.size() * painter.device()->devicePixelRatioF();
  if (size != decoded_size_) {
    pixmap_ = Decode(path_, size);
    decoded_size_ = size;
  }
  painter.drawPixmap(target, pixmap_);
}

}  // namespace client_mirel
