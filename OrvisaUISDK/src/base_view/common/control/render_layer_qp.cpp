#include "base_view/common/control/render_layer_qp.h"

#include "base_view/common/control/picture_pool.h"
#include "base_view/common/control/repaint_beat.h"

#include <libyuv/convert_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>
#include <libyuv/scale_argb.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHideEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int kBytesPerPixel = 4;
// Frames further apart than this are a stream that has stopped, which sets no beat.
constexpr std::chrono::milliseconds kFramesStopped{1000};

std::int64_t NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
// libyuv writes a pixel's bytes from blue to alpha, which is Qt's 32-bit pixel only on a little-endian
// processor.
constexpr bool kPlanesMatchQtPixels = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;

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

/// A camera sends black while it is off, and some of it still arrives once the camera is back on. A channel
/// that has any of these bits set is brighter than such a picture of nothing.
constexpr QRgb kBrighterThanNothing = 0x00f0f0f0;

/// Black that comes for longer is what the camera sees, such as a dark room, and takes the screen.
constexpr std::chrono::milliseconds kNothingHeldBack{1000};

/// `picture` has 32 bits a pixel.
bool ShowsNothing(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      if (row[x] & kBrighterThanNothing) return false;
    }
  }
  return true;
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

/// An I420 picture, read-only.
struct Planes {
  std::array<const uint8_t*, 3> start;
  std::array<int, 3> stride;
  QSize size;
};

/// The pictures made along the way. Each step writes into a buffer of its own, so that none reads what it
/// writes.
class PlaneSteps {
 public:
  Planes Scale(const Planes& from, QSize to) {
    const auto [out, stride] = Next(to);
    libyuv::I420Scale(from.start[0], from.stride[0], from.start[1], from.stride[1], from.start[2],
                      from.stride[2], from.size.width(), from.size.height(), out[0], stride[0], out[1],
                      stride[1], out[2], stride[2], to.width(), to.height(), libyuv::kFilterBox);
    return {{out[0], out[1], out[2]}, stride, to};
  }

  /// Averages boxes of `factor` pixels a side, which has a fast path, when the result is still no smaller
  /// than `least`. The few columns and rows left over are dropped from both sides.
  std::optional<Planes> Shrink(const Planes& from, int factor, QSize least) {
    // Whole chroma boxes too.
    const int unit = 2 * factor;
    const QSize kept(from.size.width() / unit * unit, from.size.height() / unit * unit);
    if (kept.width() < factor * least.width() || kept.height() < factor * least.height()) return std::nullopt;
    const int left = (from.size.width() - kept.width()) / 4 * 2;
    const int top = (from.size.height() - kept.height()) / 4 * 2;
    Planes cropped = from;
    cropped.start[0] += qsizetype{from.stride[0]} * top + left;
    for (const int plane : {1, 2})
      cropped.start[plane] += qsizetype{from.stride[plane]} * (top / 2) + left / 2;
    cropped.size = kept;
    return Scale(cropped, kept / factor);
  }

  Planes Mirror(const Planes& from) {
    const auto [out, stride] = Next(from.size);
    libyuv::I420Mirror(from.start[0], from.stride[0], from.start[1], from.stride[1], from.start[2],
                       from.stride[2], out[0], stride[0], out[1], stride[1], out[2], stride[2],
                       from.size.width(), from.size.height());
    return {{out[0], out[1], out[2]}, stride, from.size};
  }

 private:
  struct Writable {
    std::array<uint8_t*, 3> start;
    std::array<int, 3> stride;
  };

  Writable Next(QSize size) {
    const int chroma_width = (size.width() + 1) / 2;
    const qsizetype luma = qsizetype{size.width()} * size.height();
    const qsizetype chroma = qsizetype{chroma_width} * ((size.height() + 1) / 2);
    auto& buffer = buffers_[used_++ % buffers_.size()];
    buffer.resize(static_cast<std::size_t>(luma + 2 * chroma));
    return {{buffer.data(), buffer.data() + luma, buffer.data() + luma + chroma},
            {size.width(), chroma_width, chroma_width}};
  }

  std::array<std::vector<uint8_t>, 2> buffers_;
  std::size_t used_ = 0;
};

/// Where the widget's picture comes from in the frame, and its size.
struct Placement {
  QRect source;
  QSize shown;
};

std::optional<Placement> Place(QSize frame, QSize widget, bool fit) {
  if (frame.isEmpty() || widget.isEmpty()) return std::nullopt;
  const QSizeF scaled = ScaledSize(frame, widget, fit);
  const QSize visible = scaled.boundedTo(widget).toSize();
  if (visible.isEmpty()) return std::nullopt;
  const int width = VisibleSourceLength(frame.width(), visible.width(), scaled.width());
  const int height = VisibleSourceLength(frame.height(), visible.height(), scaled.height());
  return Placement{{(frame.width() - width) / 2, (frame.height() - height) / 2, width, height}, visible};
}

/// The part of the frame that the widget shows, at its final size and with pixels of its own.
QImage MakePicture(const uchar* pixels, QSize frame, const Placement& place, bool fit, bool mirror) {
  const int stride = frame.width() * kBytesPerPixel;
  const uchar* const corner =
      pixels + qsizetype{stride} * place.source.y() + kBytesPerPixel * place.source.x();
  const QImage crop(corner, place.source.width(), place.source.height(), stride,
                    QImage::Format_RGBA8888_Premultiplied);

  // Qt averages over each pixel's whole area, at several times the cost. Only the text of a share needs that.
  QImage shown = fit ? crop.scaled(place.shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     : ScaleQuickly(crop, place.shown);
  // Scaling to the same size shares the frame's pixels; the conversion is what copies them then. The
  // frame's alpha is kept: the picture is painted over whatever lies behind the layer.
  return std::move(shown).convertToFormat(QImage::Format_ARGB32_Premultiplied).mirrored(mirror, false);
}

}  // namespace

/// What a layer's deliveries reuse, so that a frame allocates nothing once the pictures that it hands on have
/// come back.
struct RenderLayerQP::Scratch {
  PlaneSteps steps;
  QImage packed;
  PicturePool pictures;
};

namespace {

/// The same picture from the decoded planes, converting only the pixels shown where the picture is much
/// smaller than the frame. A decoded picture has no alpha, so the result is opaque.
QImage MakePictureFromPlanes(const taurel::DecodedPlanes& frame, const Placement& place, bool mirror,
                             RenderLayerQP::Scratch& scratch) {
  const auto planes = frame.decoded_planes();
  const auto strides = frame.decoded_strides();
  const QRect& from = place.source;
  Planes picture{{planes[0] + qsizetype{strides[0]} * from.y() + from.x(),
                  planes[1] + qsizetype{strides[1]} * (from.y() / 2) + from.x() / 2,
                  planes[2] + qsizetype{strides[2]} * (from.y() / 2) + from.x() / 2},
                 strides,
                 from.size()};
  // Bilinear filtering of the three planes costs more than converting first and filtering packed pixels,
  // unless the picture shrinks by half or more; then averages over boxes of the planes are cheapest, and
  // those of exactly four or two pixels a side several times cheaper than others.
  PlaneSteps& steps = scratch.steps;
  for (const int factor : {4, 2}) {
    while (const auto shrunk = steps.Shrink(picture, factor, place.shown)) picture = *shrunk;
  }
  if (mirror) picture = steps.Mirror(picture);
  const bool final_size = picture.size == place.shown;
  QImage fresh;
  if (!final_size && scratch.packed.size() != picture.size)
    scratch.packed = QImage(picture.size, QImage::Format_RGB32);
  QImage& packed =
      final_size ? (fresh = scratch.pictures.Take(picture.size, QImage::Format_RGB32)) : scratch.packed;
  if (packed.isNull()) return {};
  libyuv::I420ToARGB(picture.start[0], picture.stride[0], picture.start[1], picture.stride[1],
                     picture.start[2], picture.stride[2], packed.bits(), packed.bytesPerLine(),
                     picture.size.width(), picture.size.height());
  if (final_size) return fresh;
  QImage shown = scratch.pictures.Take(place.shown, QImage::Format_RGB32);
  if (shown.isNull()) return {};
  libyuv::ARGBScale(packed.constBits(), packed.bytesPerLine(), packed.width(), packed.height(), shown.bits(),
                    shown.bytesPerLine(), shown.width(), shown.height(), libyuv::kFilterBilinear);
  return shown;
}

}  // namespace

RenderLayerQP::RenderLayerQP(QWidget* parent)
    : WidgetRenderLayer(parent), scratch_(std::make_unique<Scratch>()) {
  setStyleSheet("background-color: transparent;");
  connect(this, &RenderLayerQP::SigPaintRGB, this, &RenderLayerQP::SlotPaintRGB);
  RepaintBeat::Instance().Join(
      this,
      [this] {
        if (repaint_wanted_.exchange(false)) {
          TakeNewest(true);
          update();
        }
        NoteShowsPicture(!shown_.isNull());
      },
      [this] { return FrameInterval(); });
}

RenderLayerQP::~RenderLayerQP() {
  BindFeedClient(nullptr, false);
  if (QCoreApplication::instance()) RepaintBeat::Instance().Leave(this);
}

void RenderLayerQP::RenderView(std::unique_ptr<taurel::VideoFrame> frame) {
  if (!frame || frame->format() != taurel::kPixelFormatRGBA) return;
  // Asking for the packed pixels is what makes them, so a frame that lends its planes is not asked.
  const auto* const decoded =
      kPlanesMatchQtPixels ? dynamic_cast<const taurel::DecodedPlanes*>(frame.get()) : nullptr;
  const uchar* packed = nullptr;
  if (decoded) {
    const auto planes = decoded->decoded_planes();
    if (!planes[0] || !planes[1] || !planes[2]) return;
  } else {
    const auto planes = frame->planes();
    if (planes.empty() || !planes[0]) return;
    packed = planes[0];
  }
  stats_.CountFrame(picture().size());
  NoteFrameTime();
  const QSize size(frame->width(), frame->height());
  frame_width_ = size.width();
  frame_height_ = size.height();

  // A hidden layer keeps up too, so that it shows the newest frame as soon as it is shown again.
  const auto widget = stats_.widget();
  QImage picture;
  if (const auto place = Place(size, widget.size * widget.pixel_ratio, is_share_)) {
    if (decoded) {
      const std::lock_guard lock(scratch_mutex_);
      picture = MakePictureFromPlanes(*decoded, *place, need_mirror_, *scratch_);
    } else {
      picture = MakePicture(packed, size, *place, is_share_, need_mirror_);
    }
  }
  picture.setDevicePixelRatio(widget.pixel_ratio);
  const bool shows_nothing = ShowsNothing(picture);
  {
    const std::lock_guard lock(mutex_);
    picture_.swap(picture);
    picture_shows_nothing_ = shows_nothing;
  }
  UpdateRenderView();
}

void RenderLayerQP::UpdateRenderView() {
  repaint_wanted_ = true;
  if (RepaintBeat::Claim()) emit SigPaintRGB();
}

void RenderLayerQP::SlotPaintRGB() { RepaintBeat::Instance().Schedule(); }

bool RenderLayerQP::event(QEvent* event) {
  stats_.Observe(*this);
  return QWidget::event(event);
}

void RenderLayerQP::paintEvent(QPaintEvent* /*event*/) {
  const auto started = RenderStats::Clock::now();
  // What covers the layer until its first picture goes at a beat, so the picture waits for it.
  if (!CoveredUntilPicture()) TakeNewest(false);
  if (!shown_.isNull()) {
    const QSize margin = size() - shown_.size() / shown_.devicePixelRatio();
    QPainter(this).drawImage(margin.width() / 2, margin.height() / 2, shown_);
  }
  stats_.CountPaint(started);
}

void RenderLayerQP::resizeEvent(QResizeEvent* /*event*/) {
  setAttribute(Qt::WA_OpaquePaintEvent, Covers(shown_));
  update();
}

void RenderLayerQP::hideEvent(QHideEvent* event) {
  // A window that is minimised keeps its picture for when it comes back.
  if (!event->spontaneous()) DropPicture();
  WidgetRenderLayer::hideEvent(event);
}

void RenderLayerQP::DropPicture() {
  {
    const std::lock_guard lock(mutex_);
    picture_ = QImage();
    picture_shows_nothing_ = false;
  }
  shown_ = QImage();
  nothing_since_.reset();
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  update();
  NoteShowsPicture(false);
}

void RenderLayerQP::TakeNewest(bool may_show_beneath) {
  QImage newest;
  bool shows_nothing = false;
  {
    const std::lock_guard lock(mutex_);
    newest = picture_;
    shows_nothing = picture_shows_nothing_;
  }
  if (HoldsBack(shows_nothing)) return;
  const bool opaque = Covers(newest);
  if (opaque != testAttribute(Qt::WA_OpaquePaintEvent)) {
    if (!opaque && !may_show_beneath) {
      // What lies beneath is not being painted now; the beat changes that first.
      repaint_wanted_ = true;
      if (RepaintBeat::Claim()) RepaintBeat::Instance().Schedule();
      return;
    }
    if (may_show_beneath) setAttribute(Qt::WA_OpaquePaintEvent, opaque);
  }
  shown_ = std::move(newest);
}

// A camera sends black from the moment it is turned off, before anyone is told that it is, and some of it
// may still come once it is back on. The last picture, or whatever covers the layer until its first one,
// shows more than that would, though not for ever.
bool RenderLayerQP::HoldsBack(bool shows_nothing) {
  if (!shows_nothing || !StoodInFor()) {
    nothing_since_.reset();
    return false;
  }
  // A hidden layer keeps up with its frames, but nobody waits for them.
  if (!isVisible()) {
    nothing_since_.reset();
    return true;
  }
  const auto now = std::chrono::steady_clock::now();
  if (!nothing_since_) nothing_since_ = now;
  return now - *nothing_since_ < kNothingHeldBack;
}

/// Then Qt need not paint what lies beneath.
bool RenderLayerQP::Covers(const QImage& picture) const {
  const qreal ratio = picture.devicePixelRatio();
  return !picture.isNull() && !picture.hasAlphaChannel() && ratio == std::floor(ratio) &&
         picture.width() >= width() * ratio && picture.height() >= height() * ratio;
}

void RenderLayerQP::NoteFrameTime() {
  const std::int64_t now = NowMilliseconds();
  const std::int64_t last = last_frame_ms_.exchange(now);
  if (last == 0) return;
  const int interval = static_cast<int>(std::min<std::int64_t>(now - last, kFramesStopped.count()));
  const int smoothed = frame_interval_ms_;
  // Smoothed, so that one picture late or early does not move the beat.
  frame_interval_ms_ = smoothed ? (3 * smoothed + interval) / 4 : interval;
}

std::chrono::milliseconds RenderLayerQP::FrameInterval() const {
  const std::int64_t last = last_frame_ms_;
  if (last == 0 || NowMilliseconds() - last > kFramesStopped.count()) return {};
  return std::chrono::milliseconds(frame_interval_ms_);
}

QImage RenderLayerQP::picture() const {
  const std::lock_guard lock(mutex_);
  return picture_;
}
