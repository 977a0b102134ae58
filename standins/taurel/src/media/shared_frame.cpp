#include "media/shared_frame.h"

#include <libyuv/convert_argb.h>

#include "core/picture.h"

namespace taurel {

DecodedPlanes::~DecodedPlanes() = default;

std::unique_ptr<SharedFrame> SharedFrame::From(GstSample* picture, PixelFormat format) {
  auto in = std::make_shared<const MappedPicture>(picture, GST_MAP_READ);
  if (!in->ok()) return nullptr;
  auto frame = std::make_unique<SharedFrame>();
  frame->format_ = format;
  frame->picture_ = std::move(in);
  if (format != kPixelFormatI420) frame->packed_ = std::make_shared<Packed>();
  return frame;
}

int SharedFrame::width() const { return picture_->width(); }

int SharedFrame::height() const { return picture_->height(); }

std::vector<const std::uint8_t*> SharedFrame::planes() const {
  if (format_ != kPixelFormatI420) return {PackedPixels()};
  const auto yuv = decoded_planes();
  return {yuv.begin(), yuv.end()};
}

std::vector<int> SharedFrame::strides() const {
  if (format_ != kPixelFormatI420) return {4 * width(), 0, 0};
  const auto yuv = decoded_strides();
  return {yuv.begin(), yuv.end()};
}

std::array<const std::uint8_t*, 3> SharedFrame::decoded_planes() const {
  return {picture_->plane(0), picture_->plane(1), picture_->plane(2)};
}

std::array<int, 3> SharedFrame::decoded_strides() const {
  return {picture_->stride(0), picture_->stride(1), picture_->stride(2)};
}

const std::uint8_t* SharedFrame::PackedPixels() const {
  std::call_once(packed_->made, [this] {
    const int stride = 4 * width();
    packed_->pixels.reset(new std::uint8_t[static_cast<std::size_t>(stride) * height()]);
    const auto yuv = decoded_planes();
    const auto strides = decoded_strides();
    // libyuv names a format from the last byte to the first.
    libyuv::I420ToABGR(yuv[0], strides[0], yuv[1], strides[1], yuv[2], strides[2], packed_->pixels.get(),
                       stride, width(), height());
  });
  return packed_->pixels.get();
}

}  // namespace taurel
