#pragma once

#include <QPixmap>
#include <QString>

class QPainter;

namespace client_mirel {

/// An image file that is decoded once for the size at which it is drawn. Buttons and avatars lie
/// over video and repaint with every frame.
class PictureFile {
 public:
  /// Always reads the file again, because the host rewrites avatars in place.
  void setPath(const QString& path);
  bool isSet() const { return !path_.isEmpty(); }

  /// Stretches the picture over `target`; draws nothing when the file does not load.
  void draw(QPainter& painter, const QRect& target);

 private:
  QString path_;
  QSize decoded_size_;  ///< In device pixels; also remembers a failure.
  QPixmap pixmap_;
};

}  // namespace client_mirel
