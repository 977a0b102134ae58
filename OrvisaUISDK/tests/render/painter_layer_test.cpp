// What the painter layer shows of frames with alpha, of frames that come while it is hidden, and of pictures
// of nothing while something stands in for it.

#include <gmock/gmock.h>

#include <array>
#include <chrono>
#include <thread>

#include "base_view/common/control/render_layer_qp.h"
#include "base_view/common/control/repaint_beat.h"
#include "support/ui.h"
#include "taurel/video_frame.h"

namespace {

using Rgba = std::array<std::uint8_t, 4>;

/// Well before a layer gives up waiting for more than pictures of nothing.
constexpr std::chrono::milliseconds kSoonAfter{500};

/// One colour, its alpha premultiplied, as the engine delivers it.
class SolidFrame : public taurel::VideoFrame {
 public:
  SolidFrame(QSize size, Rgba pixel) : size_(size), pixels_(4 * size.width() * size.height()) {
    for (std::size_t at = 0; at < pixels_.size(); ++at) pixels_[at] = pixel[at % 4];
  }

  int width() const override { return size_.width(); }
  int height() const override { return size_.height(); }
  int format() const override { return taurel::kPixelFormatRGBA; }
  std::vector<const std::uint8_t*> planes() const override { return {pixels_.data(), nullptr, nullptr}; }
  std::vector<int> strides() const override { return {4 * size_.width(), 0, 0}; }

 private:
  QSize size_;
  std::vector<std::uint8_t> pixels_;
};

class PainterLayer : public testing::Test {
 protected:
  void SetUp() override {
    window_.setPalette(QPalette(Qt::white, Qt::white));
    window_.resize(64, 48);
    layer_->SetGeometry(0, 0, 64, 48);
    ASSERT_TRUE(test_support::ShowAndWait(window_));
  }

  void Send(Rgba pixel) {
    std::thread([&] { layer_->RenderView(std::make_unique<SolidFrame>(QSize(32, 24), pixel)); }).join();
    test_support::ProcessEvents();
  }

  QColor Seen() {
    test_support::ProcessEvents();
    return window_.grab().toImage().pixelColor(32, 24);
  }

  /// Sends `pixel` again and again, as a camera does, until `condition` holds.
  template <class Condition>
  [[nodiscard]] bool KeepsSendingUntil(Rgba pixel, Condition condition) {
    return test_support::ProcessEventsUntil([&] {
      Send(pixel);
      return condition();
    });
  }

  QWidget window_;
  RenderLayerQP* const layer_ = new RenderLayerQP(&window_);
};

MATCHER_P(LooksLike, expected, "looks like " + expected.name().toStdString()) {
  *result_listener << "which is " << arg.name().toStdString();
  return std::abs(arg.red() - expected.red()) <= 2 && std::abs(arg.green() - expected.green()) <= 2 &&
         std::abs(arg.blue() - expected.blue()) <= 2;
}

TEST_F(PainterLayer, BlendsTranslucentFramesWithWhatLiesBehind) {
  Send({100, 0, 0, 128});
  // 100 + 255 * (1 - 128 / 255) for red, and the white behind for the rest.
  EXPECT_THAT(Seen(), LooksLike(QColor(227, 127, 127)));
  Send({0, 0, 255, 255});
  EXPECT_THAT(Seen(), LooksLike(QColor(Qt::blue)));
  Send({0, 0, 0, 0});
  EXPECT_THAT(Seen(), LooksLike(QColor(Qt::white)));
}

TEST_F(PainterLayer, ShowsTheNewestFrameAsSoonAsItIsShownAgain) {
  Send({0, 255, 0, 255});
  EXPECT_THAT(Seen(), LooksLike(QColor(Qt::green)));
  layer_->Hide();
  Send({0, 0, 255, 255});
  layer_->Show();
  EXPECT_THAT(Seen(), LooksLike(QColor(Qt::blue)));
}

/// Counts the beats of the repaint, on which the layers take their pictures.
class Beats {
 public:
  Beats() {
    RepaintBeat::Instance().Join(this, [this] { ++count_; });
  }
  ~Beats() { RepaintBeat::Instance().Leave(this); }
  Beats(const Beats&) = delete;
  Beats& operator=(const Beats&) = delete;

  /// Until the layers joined before have had one after now.
  [[nodiscard]] bool Pass() {
    const int until = count_ + 1;
    RepaintBeat::Instance().Schedule();
    return test_support::ProcessEventsUntil([&] { return count_ >= until; });
  }

 private:
  int count_ = 0;
};

// A camera sends black while it is off, and some of it still arrives once it is back on.
TEST_F(PainterLayer, APictureOfNothingLeavesTheStandInUntilTheFirstPicture) {
  bool stands_in = true;
  layer_->OnShowsPictureChanged([&] { stands_in = !layer_->ShowsPicture(); });
  Beats beats;
  for (const Rgba nothing : {Rgba{0, 0, 0, 255}, Rgba{15, 10, 12, 255}, Rgba{0, 0, 0, 0}}) {
    Send(nothing);
    ASSERT_TRUE(beats.Pass());
    EXPECT_TRUE(stands_in) << int{nothing[0]} << ',' << int{nothing[1]} << ',' << int{nothing[2]};
    EXPECT_THAT(Seen(), LooksLike(QColor(Qt::white)));
  }
  Send({0, 0, 255, 255});
  ASSERT_TRUE(beats.Pass());
  EXPECT_FALSE(stands_in);
  EXPECT_THAT(Seen(), LooksLike(QColor(Qt::blue)));

  // A camera that is turned off sends black before anyone is told: the last picture stays meanwhile. Black
  // that keeps coming is what the camera sees, though.
  const Rgba black{0, 0, 0, 255};
  const auto went_dark = std::chrono::steady_clock::now();
  Send(black);
  ASSERT_TRUE(beats.Pass());
  const QColor seen = Seen();
  // Unless the machine held the test up for as long as the layer waits.
  if (std::chrono::steady_clock::now() - went_dark < kSoonAfter) {
    EXPECT_FALSE(stands_in);
    EXPECT_THAT(seen, LooksLike(QColor(Qt::blue)));
  }
  EXPECT_TRUE(KeepsSendingUntil(black, [&] { return Seen().lightness() <= 2; }));
  EXPECT_FALSE(stands_in);

  // The same holds for a stand-in: a camera in a dark room replaces it after a moment.
  layer_->Hide();
  layer_->Show();
  Send(black);
  ASSERT_TRUE(beats.Pass());
  EXPECT_TRUE(stands_in);
  EXPECT_TRUE(KeepsSendingUntil(black, [&] { return !stands_in; }));
  EXPECT_THAT(Seen(), LooksLike(QColor(Qt::black)));
}

}  // namespace
