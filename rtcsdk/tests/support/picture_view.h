#pragma once

#include "rtcsdk/render_view.h"
#include "taurel_testing/recognition.h"
#include "testing/wait.h"

namespace rtcsdk_test {

inline constexpr std::uint32_t kRed = 0xff0000;
inline constexpr std::uint32_t kGreen = 0x00ff00;
inline constexpr std::uint32_t kBlue = 0x0000ff;
inline constexpr std::uint32_t kBlack = 0x000000;

/// A render view that recognises the synthetic devices' patterns.
class PictureView : public OVRTCMediaSdk::OVRTCRenderView, public taurel_testing::PatternWatcher {
 public:
  void RenderView(std::unique_ptr<taurel::VideoFrame> frame) override { Add(*frame); }
  void UpdateRenderView() override {}

  /// Waits for new frames of a moving pattern of that colour, or for black ones.
  [[nodiscard]] bool Shows(std::uint32_t color) {
    Clear();
    return test_support::WaitUntil([&] {
      return color == kBlack ? count() > 0 && taurel_testing::SameColor(latest().color, kBlack)
                             : SeesMoving(color);
    });
  }
};

}  // namespace rtcsdk_test
