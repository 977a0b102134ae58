#include "base_view/common/control/render_layer_qp.h"

#include <libyuv/scale_argb.h>

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kBytesPerPixel = 4;
// All layers repaint on one beat, as often as a screen does, so that a window full of them is flushed once.
constexpr std::chrono::milliseconds kRepaintBeat{16};

/// The size of the whole scaled frame. A camera picture may overflow the widget on one axis.
QSizeF ScaledSize(QSize frame, QSize widget, bool fit) {
  if (fit) return frame.scaled(widget, Qt::KeepAspectRatio);
  const double width = frame.width();
  const double height = frame.height();
  if (width < height) return QSizeF(widget.width(), std::floor(height * widget.width() / width));
  return QSizeF(std::floor(width * widget.height() / height), widget.height());
}

/// How many of `length` source pixels lie in the `visible` part of `scaled`. The same number is
/// cut from both ends, which keeps the picture centred and its mirror image exact.
int VisibleSourceLength(int length, int visible, double scaled) {
  const int cut = static_cast<int>(std::lround(length * (1 - visible / scaled) / 2));
  return length - 2 * std::min(cut, (length - 1) / 2);
}

QImage ScaleBilinear(const QImage& from, QSize size) {
  QImage to(size, from.format());
  libyuv::ARGBScale(from.constBits(), from.bytesPerLine(), from.width(), from.height(), to.bits(),
                    to.bytesPerLine(), to.width(), to.height(), libyuv::kFilterBilinear);
  return to;
}

/// Bilinear filtering passes over pixels when it shrinks by more than half, so larger steps are split.
QImage ScaleQuickly(QImage image, QSize size) {
  while (image.width() > 2 * size.width() && image.height() > 2 * size.height()) {
    const QSize half(image.width() / 2, image.height() / 2);
    // Exact halving has a fast path, which is worth an odd row or column.
    image = ScaleBilinear(
        QImage(image.constBits(), 2 * half.width(), 2 * half.height(), image.bytesPerLine(), image.format()),
        half);
  }
  return ScaleBilinear(image, size);
}

/// The part of the frame that the widget shows, at its final size and with pixels of its own.
QImage MakePicture(const uchar* pixels, QSize frame, QSize widget, bool fit, bool mirror) {
  if (frame.isEmpty() || widget.isEmpty()) return {};
  const QSizeF scaled = ScaledSize(frame, widget, fit);
  const QSize visible = scaled.boundedTo(widget).toSize();
  if (visible.isEmpty()) return {};

  const int width = VisibleSourceLength(frame.width(), visible.width(), scaled.width());
  const int height = VisibleSourceLength(frame.height(), visible.height(), scaled.height());
  const int stride = frame.width() * kBytesPerPixel;
  const uchar* const corner = pixels + qsizetype{stride} * ((frame.height() - height) / 2) +
                              kBytesPerPixel * ((frame.width() - width) / 2);
  const QImage crop(corner, width, height, stride, QImage::Format_RGBA8888_Premultiplied);

  // Qt averages over each pixel's whole area, at several times the cost. Only the text of a share needs that.
  QImage shown = fit ? crop.scaled(visible, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     : ScaleQuickly(crop, visible);
  // Scaling to the same size shares the frame's pixels; the conversion is what copies them then. The
  // frame's alpha is kept: the picture is painted over whatever lies behind the layer.
  return std::move(shown).convertToFormat(QImage::Format_ARGB32_Premultiplied).mirrored(mirror, false);
}

}  // namespace

RenderLayerQP::RenderLayerQP(QWidget* parent) : WidgetRenderLayer(parent) {
  setStyleSheet("background-color: transparent;");
  connect(this, &RenderLayerQP::SigPaintRGB, this, &RenderLayerQP::SlotPaintRGB);
  repaint_timer_.setSingleShot(true);
  repaint_timer_.setTimerType(Qt::PreciseTimer);
  repaint_timer_.callOnTimeout(this, qOverload<>(&QWidget::update));
}

RenderLayerQP::~RenderLayerQP() { BindFeedClient(nullptr, false); }

void RenderLayerQP::RenderView(std::unique_ptr<taurel::VideoFrame> frame) {
  if (!frame || frame->format() != taurel::kPixelFormatRGBA) return;
  const auto planes = frame->planes();
  if (planes.empty() || !planes[0]) return;
  stats_.CountFrame(picture().size());
  const QSize size(frame->width(), frame->height());
  frame_width_ = size.width();
  frame_height_ = size.height();

  // A hidden layer keeps up too, so that it shows the newest frame as soon as it is shown again.
  const auto widget = stats_.widget();
  QImage picture = MakePicture(planes[0], size, widget.size * widget.pixel_ratio, is_share_, need_mirror_);
  picture.setDevicePixelRatio(widget.pixel_ratio);
  {
    const std::lock_guard lock(mutex_);
    picture_.swap(picture);
  }
  UpdateRenderView();
}

void RenderLayerQP::UpdateRenderView() {
  if (stats_.BeginRepaintRequest()) emit SigPaintRGB();
}

void RenderLayerQP::SlotPaintRGB() {
  stats_.EndRepaintRequest();
  if (repaint_timer_.isActive()) return;
  const auto now =
      std::chrono::duration_cast<std::chrono::milliseconds>(RenderStats::Clock::now().time_since_epoch());
  repaint_timer_.start(kRepaintBeat - now % kRepaintBeat);
}

bool RenderLayerQP::event(QEvent* event) {
  stats_.Observe(*this);
  return QWidget::event(event);
}

void RenderLayerQP::paintEvent(QPaintEvent* /*event*/) {
  const auto started = RenderStats::Clock::now();
  if (const QImage shown = picture(); !shown.isNull()) {
    const QSize margin = size() - shown.size() / shown.devicePixelRatio();
    QPainter(this).drawImage(margin.width() / 2, margin.height() / 2, shown);
  }
  stats_.CountPaint(started);
}

void RenderLayerQP::resizeEvent(QResizeEvent* /*event*/) { update(); }

QImage RenderLayerQP::picture() const {
  const std::lock_guard lock(mutex_);
  return picture_;
}
