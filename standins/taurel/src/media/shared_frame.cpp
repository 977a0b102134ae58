#include "media/shared_frame.h"

#include <libyuv/convert_argb.h>

#include "core/picture.h"

namespace taurel {

std::unique_ptr<SharedFrame> SharedFrame::From(GstSample* picture, PixelFormat format) {
  const auto in = std::make_shared<const MappedPicture>(picture, GST_MAP_READ);
  if (!in->ok()) return nullptr;
  auto frame = std::make_unique<SharedFrame>();
  frame->width_ = in->width();
  frame->height_ = in->height();
  frame->format_ = format;
  if (format == kPixelFormatI420) {
    frame->planes_ = {in->plane(0), in->plane(1), in->plane(2)};
    frame->strides_ = {in->stride(0), in->stride(1), in->stride(2)};
    frame->pixels_ = in;
    return frame;
  }
  const int stride = 4 * in->width();
  const std::shared_ptr<std::uint8_t[]> rgba(
      new std::uint8_t[static_cast<std::size_t>(stride) * in->height()]);
  // libyuv names a format from the last byte to the first.
  libyuv::I420ToABGR(in->plane(0), in->stride(0), in->plane(1), in->stride(1), in->plane(2), in->stride(2),
                     rgba.get(), stride, in->width(), in->height());
  frame->planes_ = {rgba.get()};
  frame->strides_ = {stride, 0, 0};
  frame->pixels_ = rgba;
  return frame;
}

}  // namespace taurel
