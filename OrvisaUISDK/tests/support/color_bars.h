/*
 * Builds video frames of four coloured bars in memory, as RGBA or I420, and tells which colour
 * each bar should have when shown. Both formats come from one YUV table: I420 planes take its
 * samples directly, while RGBA goes through Color. Each plane is filled once and then shared
 * read-only between copies.
 */
#pragma once

#include <QColor>
#include <QSize>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "taurel/video_frame.h"

namespace test_support {

/// A frame of four upright bars of equal width. Copies share their pixels.
class ColorBars : public taurel::VideoFrame {
 public:
  static constexpr int kBars = 4;

  /// `padding` bytes of white follow each row of an I420 plane.
  ColorBars(taurel::PixelFormat format, QSize size, int padding = 0) : format_(format), size_(size) {
    if (format == taurel::kPixelFormatRGBA) {
      AddPlane(size, 4, 0, [](int bar, int channel) {
        const QColor color = Color(bar);
        return std::array{color.red(), color.green(), color.blue(), 255}[channel];
      });
      // RGBA has a single plane, yet three strides are reported, the last two of them 0.
      strides_.resize(3);
      return;
    }
    for (int plane = 0; plane < 3; ++plane) {
      // Rounded up so that an odd edge keeps its chroma sample: a 5x3 frame has 3x2 chroma planes.
      const QSize chroma((size.width() + 1) / 2, (size.height() + 1) / 2);
      AddPlane(plane == 0 ? size : chroma, 1, padding, [plane](int bar, int) { return kYuv[bar][plane]; });
    }
  }

  /// What a bar looks like, by the full-range conversion.
  static QColor Color(int bar) {
    // Bar 0 is {82, 90, 230}, so u is -37.5 and v is 102.5, which gives red 225.8, green 21.7 and
    // blue 15.6, rounded to (226, 22, 16).
    const double y = kYuv[bar][0];
    const double u = kYuv[bar][1] - 127.5;
    const double v = kYuv[bar][2] - 127.5;
    const auto byte = [](double value) { return std::clamp(static_cast<int>(std::lround(value)), 0, 255); };
    return {byte(y + 1.403 * v), byte(y - 0.344 * u - 0.714 * v), byte(y + 1.770 * u)};
  }

  std::unique_ptr<taurel::VideoFrame> Copy() const { return std::make_unique<ColorBars>(*this); }

  int width() const override { return size_.width(); }
  int height() const override { return size_.height(); }
  int format() const override { return format_; }
  std::vector<int> strides() const override { return strides_; }
  std::vector<const uint8_t*> planes() const override {
    std::vector<const uint8_t*> starts;
    // The pointers stay valid as long as this frame or a copy of it lives.
    for (const auto& plane : planes_) starts.push_back(plane->data());
    return starts;
  }

 private:
  static constexpr int kYuv[kBars][3] = {{82, 90, 230}, {145, 60, 40}, {60, 220, 110}, {200, 40, 146}};

  template <typename Value>
  void AddPlane(QSize size, int channels, int padding, Value value) {
    const int stride = size.width() * channels + padding;
    // Starts out as 255 throughout; the loop below stops at the end of the pixels, so the padding
    // keeps that value.
    auto plane = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(stride * size.height()), 255);
    for (int x = 0; x < size.width() * channels; ++x) {
      // x counts bytes, so x / channels is the pixel. Multiplying before dividing keeps the
      // integer result from being 0 everywhere; a width of 10 gives bars 3, 2, 3 and 2 pixels
      // wide.
      const auto byte = static_cast<uint8_t>(value(x / channels * kBars / size.width(), x % channels));
      for (int y = 0; y < size.height(); ++y) (*plane)[static_cast<size_t>(y * stride + x)] = byte;
    }
    planes_.push_back(plane);
    strides_.push_back(stride);
  }

  taurel::PixelFormat format_;
  QSize size_;
  std::vector<std::shared_ptr<const std::vector<uint8_t>>> planes_;
  std::vector<int> strides_;
};

}  // namespace test_support
