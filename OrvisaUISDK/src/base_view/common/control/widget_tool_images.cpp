/*
 * Fits sizes into limits, stretches bordered pictures, loads images and rewrites their alpha.
 * Pixel work is done on a QImage, and the result is converted to a QPixmap at the end. The public
 * helpers share no state and may be called in any order. Two file-local functions serve them: one
 * names a format from a file's first two bytes, the other cuts a size into a grid.
 */
#include <QDataStream>
#include <QFile>
#include <QPainter>

#include "base_view/common/control/widget_tool.h"

namespace client_mirel {
namespace {

struct Signature {
  quint16 magic;
  const char* format;
};

constexpr Signature kSignatures[] = {
    {0x8950, "PNG"}, {0xFFD8, "JPG"}, {0x4749, "GIF"}, {0x4949, "TIF"}, {0x424D, "BMP"},
};

const char* SniffFormat(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  quint16 magic = 0;
  // QDataStream reads big-endian by default, so the bytes FF D8 arrive as 0xFFD8, the way the
  // table spells them. A file shorter than two bytes yields 0, which matches no entry.
  QDataStream(&file) >> magic;
  for (const Signature& signature : kSignatures) {
    if (signature.magic == magic) return signature.format;
  }
  return nullptr;
}

/// One of the 3 x 3 cells into which the edges cut `size`.
QRect Cell(const QSize& size, const QSize& edge, int column, int row) {
  // A width of 100 with an edge of 10 gives 0, 10, 90, 100, so the middle column is 80 wide. A
  // width of 15 gives a middle of -5, which counts as empty.
  const int xs[] = {0, edge.width(), size.width() - edge.width(), size.width()};
  const int ys[] = {0, edge.height(), size.height() - edge.height(), size.height()};
  return {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
}

}  // namespace

void QWidgetTool::calculateScaleInfo(int& width, int& height, int max_width, int max_height) {
  // Keeps zero out of both divisions, by the width here and by the ratio below.
  if (width <= 0 || height <= 0) return;
  const double ratio = static_cast<double>(height) / width;
  const auto fit_width = [&] {
    if (width < max_width) return;
    width = max_width;
    height = static_cast<int>(max_width * ratio);
  };
  const auto fit_height = [&] {
    if (height < max_height) return;
    height = max_height;
    width = static_cast<int>(max_height / ratio);
  };
  // Both steps use the original ratio, and the second can only shrink further. With limits of 100
  // x 80, 200 x 400 first becomes 100 x 200 and then 40 x 80.
  if (max_width < max_height) {
    fit_height();
    fit_width();
  } else {
    fit_width();
    fit_height();
  }
}

QPixmap QWidgetTool::ninePatch(const QString& path, int horizontal_edge, int vertical_edge, int width,
                               int height) {
  QImage canvas(width, height, QImage::Format_ARGB32);
  canvas.fill(Qt::transparent);
  const QImage source = path.isEmpty() ? QImage() : QImage(path);
  // A zero or negative size leaves the canvas null, and a painter cannot open on that.
  if (canvas.isNull() || source.isNull()) return QPixmap::fromImage(canvas);

  const QSize edge(horizontal_edge, vertical_edge);
  QPainter painter(&canvas);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const QRect from = Cell(source.size(), edge, column, row);
      const QRect to = Cell(canvas.size(), edge, column, row);
      // Corners have the same size on both sides and keep their pixels; the cells between them
      // stretch. Empty cells are left out.
      if (!from.isEmpty() && !to.isEmpty())
        painter.drawImage(to.topLeft(), source.copy(from).scaled(to.size()));
    }
  }
  painter.end();
  return QPixmap::fromImage(canvas);
}

bool QWidgetTool::openImage(QImage& image, const std::wstring& path) {
  if (path.empty()) return false;
  const QString file = QString::fromStdWString(path);
  if (image.load(file)) return true;
  // Reached only after Qt's own detection has failed.
  const char* format = SniffFormat(file);
  return format && image.load(file, format);
}

QPixmap QWidgetTool::setToWhite(const QPixmap& pixmap) {
  constexpr QRgb kOpaqueWhite = 0xFFFFFFFF;
  QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      // The whole pixel is compared, alpha included: 0x80FFFFFF is not a match and becomes opaque
      // white.
      image.setPixel(x, y, qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), pixel == kOpaqueWhite ? 0 : 255));
    }
  }
  return QPixmap::fromImage(image);
}

}  // namespace client_mirel
