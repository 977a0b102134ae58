// The painter layer's picture of a frame that lends its decoded planes is the picture of its packed pixels,
// and it is made without them.

#include <gmock/gmock.h>
#include <libyuv/convert_argb.h>

#include <QScreen>
#include <atomic>
#include <thread>

#include "ConferenceManager/conference_service.h"
#include "base_view/common/control/render_layer_qp.h"
#include "support/color_bars.h"
#include "support/ui.h"

namespace {

using test_support::ColorBars;

/// Packed pixels from I420 bars, made the way the engine makes them.
std::vector<std::uint8_t> Pack(const ColorBars& bars) {
  std::vector<std::uint8_t> packed(static_cast<std::size_t>(4 * bars.width() * bars.height()));
  const auto planes = bars.planes();
  const auto strides = bars.strides();
  libyuv::I420ToABGR(planes[0], strides[0], planes[1], strides[1], planes[2], strides[2], packed.data(),
                     4 * bars.width(), bars.width(), bars.height());
  return packed;
}

/// A packed frame; with `lend` set it also lends its planes and counts the calls for its packed pixels.
class PackedBars : public taurel::VideoFrame, public taurel::DecodedPlanes {
 public:
  PackedBars(const ColorBars& bars, std::atomic<int>* packed_asked)
      : bars_(bars), packed_(Pack(bars)), packed_asked_(packed_asked) {}

  int width() const override { return bars_.width(); }
  int height() const override { return bars_.height(); }
  int format() const override { return taurel::kPixelFormatRGBA; }
  std::vector<const std::uint8_t*> planes() const override {
    if (packed_asked_) ++*packed_asked_;
    return {packed_.data()};
  }
  std::vector<int> strides() const override { return {4 * width(), 0, 0}; }

  std::array<const std::uint8_t*, 3> decoded_planes() const override {
    const auto planes = bars_.planes();
    return {planes[0], planes[1], planes[2]};
  }
  std::array<int, 3> decoded_strides() const override {
    const auto strides = bars_.strides();
    return {strides[0], strides[1], strides[2]};
  }

 private:
  ColorBars bars_;
  std::vector<std::uint8_t> packed_;
  std::atomic<int>* packed_asked_;
};

/// The same pixels without the planes, as another engine would give them.
class PackedOnly : public taurel::VideoFrame {
 public:
  explicit PackedOnly(const ColorBars& bars) : bars_(bars, nullptr) {}
  int width() const override { return bars_.width(); }
  int height() const override { return bars_.height(); }
  int format() const override { return bars_.format(); }
  std::vector<const std::uint8_t*> planes() const override { return bars_.planes(); }
  std::vector<int> strides() const override { return bars_.strides(); }

 private:
  PackedBars bars_;
};

struct Case {
  const char* name;
  QSize frame;
  int padding;
  bool own;
  bool share;
};

constexpr Case kCases[] = {
    {"ACameraMuchLargerThanItsTile", {1280, 720}, 0, false, false},
    {"OnesOwnCameraMirrored", {1280, 720}, 0, true, false},
    {"ASlightlyLargerCamera", {704, 400}, 0, false, false},
    {"ASmallerCameraWithOddSizesAndPaddedRows", {321, 241}, 3, true, false},
    {"AShareShrunkToFit", {1920, 1080}, 0, false, true},
    {"AShareOfTheWidgetsOwnSize", {640, 480}, 0, false, true},
};

class DecodedPlanes : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    window_.setPalette(QPalette(Qt::black, Qt::black));
    window_.resize(640, 480);
    layer_->SetGeometry(0, 0, 640, 480);
    ASSERT_TRUE(test_support::ShowAndWait(window_));
    client_.local = GetParam().own;
    client_.service = &service_;
    if (GetParam().share) client_.key = "screen-me";
    layer_->BindFeedClient(&client_, false);
  }

  QImage Show(std::unique_ptr<taurel::VideoFrame> frame) {
    std::thread([&] { layer_->RenderView(std::move(frame)); }).join();
    test_support::ProcessEvents();
    return window_.grab().toImage();
  }

  OVConferenceService service_{nullptr};
  OVFeedClient client_;
  QWidget window_;
  RenderLayerQP* const layer_ = new RenderLayerQP(&window_);
};

TEST_P(DecodedPlanes, ShowWhatThePackedPixelsShowWithoutMakingThem) {
  const ColorBars bars(taurel::kPixelFormatI420, GetParam().frame, GetParam().padding);
  const QImage expected = Show(std::make_unique<PackedOnly>(bars));
  std::atomic<int> packed_asked{0};
  const QImage seen = Show(std::make_unique<PackedBars>(bars, &packed_asked));
  EXPECT_EQ(packed_asked, 0);
  ASSERT_EQ(seen.size(), expected.size());

  // Filters of planes and of packed pixels differ only where two bars meet, or at the picture's edge.
  int differing = 0;
  for (int y = 0; y < seen.height(); y += 3) {
    for (int x = 0; x < seen.width(); x += 3) {
      const QColor a = seen.pixelColor(x, y);
      const QColor b = expected.pixelColor(x, y);
      const int distance =
          std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
      if (distance > 12) ++differing;
    }
  }
  const int sampled = ((seen.width() + 2) / 3) * ((seen.height() + 2) / 3);
  EXPECT_LT(differing, sampled / 50) << differing << " of " << sampled << " samples differ";
}

INSTANTIATE_TEST_SUITE_P(, DecodedPlanes, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace

/// Within what the conversions of planes and of the bars' own colours differ by.
bool Near(QColor seen, QColor expected) {
  return std::abs(seen.red() - expected.red()) + std::abs(seen.green() - expected.green()) +
             std::abs(seen.blue() - expected.blue()) <=
         48;
}

// An opaque camera picture is painted without what lies beneath it; a share that follows, with bands,
// shows that again.
TEST(DecodedPlanesOver, WhatLiesBeneathShowsAgainAroundALaterShare) {
  OVConferenceService service{nullptr};
  OVFeedClient share;
  share.key = "screen-them";
  share.service = &service;
  QWidget window;
  window.setPalette(QPalette(Qt::white, Qt::white));
  window.resize(640, 480);
  auto* const layer = new RenderLayerQP(&window);
  layer->SetGeometry(0, 0, 640, 480);
  ASSERT_TRUE(test_support::ShowAndWait(window));
  const auto send = [&](QSize size) {
    const ColorBars bars(taurel::kPixelFormatI420, size);
    std::thread([&] { layer->RenderView(std::make_unique<PackedBars>(bars, nullptr)); }).join();
  };
  const auto seen = [&](std::vector<QPoint> points, QColor expected) {
    QImage image;
    return QTest::qWaitFor([&] {
             // What the screen shows: a widget's own grab paints what lies beneath it whatever it claims.
             image = window.screen()->grabWindow(window.winId()).toImage();
             return std::all_of(points.begin(), points.end(),
                                [&](QPoint at) { return Near(image.pixelColor(at), expected); });
           }) ||
           (ADD_FAILURE() << image.pixelColor(points[0]).name().toStdString(), false);
  };

  send({1280, 720});
  EXPECT_TRUE(seen({{200, 10}, {200, 470}}, ColorBars::Color(1)));
  layer->BindFeedClient(&share, false);
  send({1920, 1080});
  EXPECT_TRUE(seen({{200, 10}, {5, 470}}, Qt::white));
  EXPECT_TRUE(seen({{200, 240}}, ColorBars::Color(1)));
}
