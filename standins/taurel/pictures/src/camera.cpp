/*
 * Draws the engine's portrait pattern as owned samples, keeping the pattern type out of the public
 * header.
 */
#include "taurel_pictures/camera.h"

#include "devices/pattern.h"

namespace taurel_pictures {

Camera::Camera(int width, int height, int frame_rate)
    : pattern_(std::make_unique<taurel::Pattern>(taurel::Pattern::Motif::kPortrait, taurel::Device().color,
                                                 taurel::VideoFormat{width, height, frame_rate})) {}

// Defined here because deleting the pattern needs its complete type, which the header only
// declares.
Camera::~Camera() = default;

Sample Camera::Draw(std::int64_t frame_number) const {
  return Sample(pattern_->Draw(frame_number).release());
}

}  // namespace taurel_pictures
