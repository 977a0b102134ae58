#pragma once

#include <gst/video/video.h>

#include <cstdint>

#include "core/handles.h"

namespace taurel {

/// An I420 picture whose pixels are not set yet.
SamplePtr NewPicture(int width, int height, int frame_rate);
/// A black picture in the format of `model`.
SamplePtr BlackPictureLike(GstSample* model);

/// Access to the planes of an I420 picture, which it keeps alive.
class MappedPicture {
 public:
  MappedPicture(GstSample* picture, GstMapFlags access);
  MappedPicture(const MappedPicture&) = delete;
  MappedPicture& operator=(const MappedPicture&) = delete;
  ~MappedPicture();

  bool ok() const { return mapped_; }
  int width() const { return frame_.info.width; }
  int height() const { return frame_.info.height; }
  std::uint8_t* plane(int index) const { return static_cast<std::uint8_t*>(frame_.data[index]); }
  int stride(int index) const { return frame_.info.stride[index]; }

  /// Paints a grey rectangle that starts at the left edge.
  void Fill(int top, int width, int height, int luma) const;

 private:
  GstVideoFrame frame_{};
  bool mapped_ = false;
};

struct PictureSize {
  int width = 0;
  int height = 0;
};

PictureSize SizeOf(GstCaps* caps);

/// Divides a picture by the largest whole number that leaves it no smaller than it must become to fit
/// `limit`; null when that is 1. Several times cheaper than GStreamer's scaler, and it averages every pixel.
SamplePtr ShrinkTowards(GstSample* picture, PictureSize limit);

}  // namespace taurel
