/*
 * Paints a picture once, when a Pattern is built, and cuts every frame out of it. The constructor
 * renders the shapes as RGBA on a canvas that may be wider than the frame and converts it to I420
 * planes. Draw copies a window of those planes, placed by a sine of the frame number, and lays the
 * bar over the copy.
 */
#include "devices/pattern.h"

#include <libyuv.h>

#include <algorithm>
#include <cmath>

#include "core/picture.h"

namespace taurel {
namespace {

constexpr int kBarSteps = 40;
constexpr int kBarHeightDivisor = 36;
constexpr double kSwaySeconds = 6;
constexpr int kWhiteLuma = 235;

/// Positions are in picture heights from the centre; distances are negative inside a shape.
struct Point {
  float x;
  float y;
};

// Exact only on the outline, where it is 0; elsewhere an estimate scaled by the smaller radius.
// The centre of the head gives -0.16.
float EllipseDistance(Point at, Point centre, Point radii) {
  const float x = (at.x - centre.x) / radii.x;
  const float y = (at.y - centre.y) / radii.y;
  return (std::sqrt(x * x + y * y) - 1) * std::min(radii.x, radii.y);
}

float BoxDistance(Point at, Point top_left, Point bottom_right) {
  return std::max({top_left.x - at.x, at.x - bottom_right.x, top_left.y - at.y, at.y - bottom_right.y});
}

// The max intersects and the min joins: the shoulders are an ellipse cut off flat at y = 0.42.
float PortraitDistance(Point at) {
  const float head = EllipseDistance(at, {0, -0.11f}, {0.16f, 0.18f});
  const float shoulders = std::max(EllipseDistance(at, {0, 0.42f}, {0.36f, 0.31f}), at.y - 0.42f);
  return std::min(head, shoulders);
}

float SlideDistance(Point at) {
  float distance = BoxDistance(at, {-0.62f, -0.34f}, {0.1f, -0.27f});
  for (int row = 0; row < 4; ++row) {
    const float top = -0.12f + 0.12f * row;
    distance = std::min(distance, BoxDistance(at, {-0.62f, top}, {-0.1f - 0.11f * (row % 3), top + 0.03f}));
    const float left = 0.1f + 0.14f * row;
    distance = std::min(distance, BoxDistance(at, {left, 0.12f - 0.09f * row}, {left + 0.09f, 0.27f}));
  }
  return distance;
}

Bytes PaintRgba(Pattern::Motif motif, std::uint32_t color, int width, int height) {
  // The fill also sets alpha, which the loop leaves alone.
  Bytes pixels(std::size_t{4} * width * height, 0xFF);
  std::uint8_t* pixel = pixels.data();
  for (int row = 0; row < height; ++row) {
    const float y = (row + 0.5f) / height - 0.5f;
    // The top shows the colour as given; the ground darkens towards the bottom.
    const float shade = motif == Pattern::Motif::kPlain ? 1 : 1 - 0.35f * (y + 0.5f) * (y + 0.5f);
    for (int column = 0; column < width; ++column, pixel += 4) {
      const Point at{(column - width / 2.0f) / height, y};
      float whiteness = 0;
      if (motif != Pattern::Motif::kPlain) {
        const float distance = motif == Pattern::Motif::kPortrait ? PortraitDistance(at) : SlideDistance(at);
        // Times height, the distance is in pixels, so an edge blends over one pixel: 0 half a
        // pixel outside, 0.36 on the outline, 0.72 half a pixel inside.
        whiteness = 0.72f * std::clamp(0.5f - distance * height, 0.0f, 1.0f);
      }
      for (int channel = 0; channel < 3; ++channel) {
        const float ground = shade * (color >> (16 - 8 * channel) & 0xFF);
        pixel[channel] = static_cast<std::uint8_t>(ground + (255 - ground) * whiteness);
      }
    }
  }
  return pixels;
}

int Half(int size) { return (size + 1) / 2; }

}  // namespace

// A width of 1280 gives a sway_ of 40 and a canvas of 1360; below 64 the division yields 0 and
// nothing moves. canvas_width_ reads sway_, which must stay declared before it.
Pattern::Pattern(Motif motif, std::uint32_t color, const VideoFormat& format)
    : motif_(motif),
      format_(format),
      sway_(motif == Motif::kPortrait ? format.width / 64 * 2 : 0),
      canvas_width_(format.width + 2 * sway_) {
  const Bytes rgba = PaintRgba(motif, color, canvas_width_, format.height);
  canvas_[0].resize(canvas_width_ * format.height);
  canvas_[1].resize(Half(canvas_width_) * Half(format.height));
  canvas_[2].resize(canvas_[1].size());
  // libyuv names channels from the high byte of a little-endian word, so its ABGR is R, G, B, A in
  // memory.
  libyuv::ABGRToI420(rgba.data(), 4 * canvas_width_, canvas_[0].data(), canvas_width_, canvas_[1].data(),
                     Half(canvas_width_), canvas_[2].data(), Half(canvas_width_), canvas_width_,
                     format.height);
}

SamplePtr Pattern::Draw(std::int64_t frame_number) const {
  SamplePtr sample = NewPicture(format_.width, format_.height, format_.frame_rate);
  const MappedPicture out(sample.get(), GST_MAP_WRITE);
  const double phase = 2 * G_PI * frame_number / (kSwaySeconds * format_.frame_rate);
  // Stays within 0 and 2 * sway_, so the window never leaves the canvas. At 30 frames a second and
  // a sway_ of 40, frame 0 starts at 40, frame 45 at 80 and frame 135 at 0.
  const int left = static_cast<int>(std::lround(sway_ * (1 + std::sin(phase))));
  libyuv::I420Copy(&canvas_[0][left], canvas_width_, &canvas_[1][left / 2], Half(canvas_width_),
                   &canvas_[2][left / 2], Half(canvas_width_), out.plane(0), out.stride(0), out.plane(1),
                   out.stride(1), out.plane(2), out.stride(2), format_.width, format_.height);
  if (motif_ == Motif::kPlain) return sample;
  const int bar_width = static_cast<int>(frame_number % kBarSteps) * format_.width / kBarSteps;
  // Rounded down to an even row, where a row of chroma starts too: a height of 360 gives row 350.
  const int bar_top = (format_.height - std::max(format_.height / kBarHeightDivisor, 2)) / 2 * 2;
  out.Fill(bar_top, bar_width, format_.height - bar_top, kWhiteLuma);
  return sample;
}

}  // namespace taurel
