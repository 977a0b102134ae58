/*
 * Feeds frames of vertical colour bars to the painter layer, the two OpenGL layers and the video
 * control, and reads the picture back as bar numbers. Cropping, mirroring, bands and skewed rows
 * then show as a changed sequence of numbers. The parameterised fixture sends a frame from a
 * worker thread, lets the UI thread handle its events and grabs the window.
 */
#include <gmock/gmock.h>

#include <QSignalSpy>
#include <thread>

#include "ConferenceManager/conference_service.h"
#include "OrvisaUISDK/global_data.h"
#include "base_view/common/control/render_layer_gl.h"
#include "base_view/common/control/render_layer_qp.h"
#include "base_view/common/control/video_render_control.h"
#include "support/color_bars.h"
#include "support/ui.h"

namespace {

using test_support::ColorBars;

// Bars are numbered from 0, so -1 cannot be mistaken for one.
constexpr int kBand = -1;

/// The bar that a pixel shows, or kBand for black.
int BarAt(const QImage& image, QPoint point) {
  const QColor seen = image.pixelColor(point);
  // The three channel differences are added up: 2 + 3 + 1 = 6 still matches, 7 does not.
  const auto close_to = [&](QColor color) {
    return std::abs(color.red() - seen.red()) + std::abs(color.green() - seen.green()) +
               std::abs(color.blue() - seen.blue()) <=
           6;
  };
  for (int bar = 0; bar < ColorBars::kBars; ++bar) {
    if (close_to(ColorBars::Color(bar))) return bar;
  }
  // A colour that is neither a bar nor black records a failure but still returns kBand, so the
  // caller goes on with its remaining points.
  EXPECT_TRUE(close_to(Qt::black)) << seen.name().toStdString() << " at " << point.x() << "," << point.y();
  return kBand;
}

struct LayerKind {
  const char* name;
  // The format that this layer draws; frames of the other format are expected to be ignored.
  taurel::PixelFormat format;
  RenderLayer* (*make)(QWidget*);
};

// Gives each constructor a plain function address for the table. With a parent Qt deletes the
// layer; with null the caller has to.
template <typename Layer>
RenderLayer* Make(QWidget* parent) {
  return new Layer(parent);
}

class RenderLayers : public testing::TestWithParam<LayerKind> {
 protected:
  void SetUp() override {
    // Black behind the layer makes uncovered places read as kBand.
    window_.setPalette(QPalette(Qt::black, Qt::black));
    window_.resize(640, 480);
    layer_ = GetParam().make(&window_);
    layer_->SetGeometry(0, 0, 640, 480);
    ASSERT_TRUE(test_support::ShowAndWait(window_));
    own_.local = true;
    own_.service = &service_;
    own_share_.key = "screen-me";
    own_share_.local = true;
    own_share_.service = &service_;
  }

  // The frame is captured by reference, which holds because the thread is joined before return.
  // Events are processed only after that, so that a repaint asked for by the worker can happen
  // before the grab.
  QImage Show(const ColorBars& frame) {
    std::thread([&] { layer_->RenderView(frame.Copy()); }).join();
    test_support::ProcessEvents();
    return window_.grab().toImage();
  }

  // The columns come in by value and each is overwritten with the bar found there.
  static std::vector<int> Bars(const QImage& image, std::vector<int> columns, int row) {
    for (int& column : columns) column = BarAt(image, {column, row});
    return columns;
  }

  // Members are destroyed in reverse order, so the window and the layer in it go before the
  // clients and the service they are bound to.
  OVConferenceService service_{nullptr};
  OVFeedClient own_;
  OVFeedClient own_share_;
  OVFeedClient remote_;
  QWidget window_;
  RenderLayer* layer_ = nullptr;
};

TEST_P(RenderLayers, ACameraFillsTheWidgetAndOnlyOnesOwnIsMirrored) {
  EXPECT_EQ(layer_->GetFrameWidth(), -1);
  const ColorBars frame(GetParam().format, {1280, 720});
  // The picture is 853 wide and starts at -106, so the bars meet at 107, 320 and 533.
  const std::vector<int> columns{0, 102, 112, 315, 325, 528, 538, 639};
  // The columns lie five pixels either side of each meeting point, so a larger shift changes the
  // sequence: with the first meeting at 113, column 112 would read 0 and not 1.
  const std::vector<int> plain{0, 0, 1, 1, 2, 2, 3, 3};

  layer_->BindFeedClient(&remote_, false);
  // The first and last rows show that no band is left above or below.
  for (const int row : {0, 479}) EXPECT_EQ(Bars(Show(frame), columns, row), plain);
  EXPECT_EQ(QSize(layer_->GetFrameWidth(), layer_->GetFrameHeight()), QSize(1280, 720));

  layer_->BindFeedClient(&own_, false);
  EXPECT_EQ(Bars(Show(frame), columns, 240), std::vector<int>(plain.rbegin(), plain.rend()));

  // The changed setting is passed on through SetNeedMirror, and the next frame comes out plain
  // again.
  service_.mirror = false;
  layer_->SetNeedMirror();
  EXPECT_EQ(Bars(Show(frame), columns, 240), plain);
}

TEST_P(RenderLayers, AShareIsShownWholeAndNeverMirrored) {
  // A camera picture fills the widget first, so the bands of the share must also cover what was
  // there before.
  Show(ColorBars(GetParam().format, {640, 480}));
  layer_->BindFeedClient(&own_share_, false);
  EXPECT_TRUE(layer_->GetIsShare());

  // 1920 by 1080 shrinks by three to 640 by 360, which leaves (480 - 360) / 2 = 60 rows above and
  // below. Rows 60 to 419 show the picture, with bars 160 wide.
  const QImage image = Show(ColorBars(GetParam().format, {1920, 1080}));
  const std::vector<int> columns{0, 155, 165, 475, 485, 639};
  for (const int row : {60, 419})
    EXPECT_THAT(Bars(image, columns, row), testing::ElementsAre(0, 0, 1, 2, 3, 3));
  for (const int row : {0, 59, 420}) EXPECT_THAT(Bars(image, columns, row), testing::Each(kBand));
}

TEST_P(RenderLayers, OddSizesAndStridesAreNotSkewed) {
  const QImage image = Show(ColorBars(GetParam().format, {321, 241}, 2));
  // A wrong stride shifts each row a little further, so rows far apart must show the same bars.
  for (const int row : {1, 200, 478}) {
    EXPECT_THAT(Bars(image, {2, 150, 170, 470, 495, 637}, row), testing::ElementsAre(0, 0, 1, 2, 3, 3));
  }
}

TEST_P(RenderLayers, ThePictureOutlivesAFrameOfTheWidgetsOwnSize) {
  // The frame is given away and already has the widget's size, so no scaling makes a copy along
  // the way. The layer must not paint from pixels that went with the frame.
  layer_->RenderView(ColorBars(GetParam().format, {640, 480}).Copy());
  EXPECT_THAT(Bars(window_.grab().toImage(), {80, 560}, 240), testing::ElementsAre(0, 3));
}

TEST_P(RenderLayers, ForeignAndDegenerateFramesDoNoHarm) {
  const bool rgba = GetParam().format == taurel::kPixelFormatRGBA;
  const QImage untouched =
      Show(ColorBars(rgba ? taurel::kPixelFormatI420 : taurel::kPixelFormatRGBA, {640, 480}));
  // A frame of the foreign format leaves the widget black and the frame width at -1, as before any
  // frame.
  EXPECT_EQ(BarAt(untouched, {320, 240}), kBand);
  EXPECT_EQ(layer_->GetFrameWidth(), -1);

  for (const QSize size : {QSize(0, 0), QSize(0, 9), QSize(1, 1), QSize(1, 4000), QSize(4000, 1)}) {
    Show(ColorBars(GetParam().format, size));
  }
  // A widget without height must survive a frame too, and after the resize an ordinary frame has
  // to draw again.
  layer_->Resize(640, 0);
  Show(ColorBars(GetParam().format, {64, 48}));
  layer_->Resize(640, 480);
  EXPECT_EQ(BarAt(Show(ColorBars(GetParam().format, {64, 48})), {10, 10}), 0);
}

TEST_P(RenderLayers, ABusyUiThreadIsAskedToRepaintOnlyOnce) {
  QWidget* const widget = layer_->GetWidget();
  // The two kinds name their repaint signal differently, and the SIGNAL strings are resolved only
  // at run time.
  const QSignalSpy requests(
      widget, qobject_cast<RenderLayerQP*>(widget) ? SIGNAL(SigPaintRGB()) : SIGNAL(sigPaintYUV()));
  const ColorBars frame(GetParam().format, {64, 48});
  // The UI thread is blocked in join, so it cannot take up the first request; the other 49 frames
  // must not add one.
  std::thread([&] {
    for (int count = 0; count < 50; ++count) layer_->RenderView(frame.Copy());
  }).join();
  EXPECT_EQ(requests.count(), 1);
  // Once it has taken the request up, the next frame asks again.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    layer_->RenderView(frame.Copy());
    return requests.count() > 1;
  }));
  EXPECT_EQ(requests.count(), 2);
}

TEST_P(RenderLayers, TheLayerOrItsClientMayBeDeletedFirst) {
  auto client = std::make_unique<OVFeedClient>();
  layer_->BindFeedClient(client.get(), false);
  // The layer must notice that its client is gone and return null, not a dangling pointer.
  client.reset();
  EXPECT_EQ(layer_->GetWidgetFeedClient(), nullptr);
  layer_->BindFeedClient(&remote_, false);

  // This layer has neither parent nor window and is deleted while its client still lives.
  const std::unique_ptr<RenderLayer> never_shown(GetParam().make(nullptr));
  never_shown->BindFeedClient(&remote_, false);
}

TEST_P(RenderLayers, ALayerMovedToAnotherWindowGoesOnDrawing) {
  Show(ColorBars(GetParam().format, {64, 48}));
  QWidget other;
  other.resize(640, 480);
  // The layer now belongs to the other window and is deleted with it when the test body ends.
  layer_->GetWidget()->setParent(&other);
  ASSERT_TRUE(test_support::ShowAndWait(other));
  Show(ColorBars(GetParam().format, {64, 48}));
  EXPECT_EQ(BarAt(other.grab().toImage(), {600, 240}), 3);
}

INSTANTIATE_TEST_SUITE_P(, RenderLayers,
                         testing::Values(LayerKind{"Painter", taurel::kPixelFormatRGBA, &Make<RenderLayerQP>},
                                         LayerKind{"OpenGL", taurel::kPixelFormatI420, &Make<RenderLayerGL2>},
                                         LayerKind{"OpenGLRgba", taurel::kPixelFormatRGBA,
                                                   &Make<RenderLayerGL>}),
                         [](const auto& kind) { return kind.param.name; });

TEST(RenderLayerChoice, OnlyModeOneGivesThePainter) {
  QWidget parent;
  // The mode is a global that is not restored: it stays at 0, the last value, after the loop.
  for (const int mode : {1, 2, -1, 0}) {
    GlobalData::RENDERMODE = mode;
    EXPECT_EQ(qobject_cast<RenderLayerQP*>(RenderLayer::Create(&parent)->GetWidget()) != nullptr, mode == 1);
  }
}

TEST(VideoRenderControlView, GoesBlackWhenReboundAndMirrorsOnlyOnesOwnCamera) {
  OVConferenceService service(nullptr);
  OVFeedClient own;
  own.local = true;
  own.service = &service;
  OVFeedClient remote;
  VideoRenderControl view;
  view.resize(320, 240);
  ASSERT_TRUE(test_support::ShowAndWait(view));
  const ColorBars frame(taurel::kPixelFormatI420, {320, 240});
  // View and frame have the same size, so column 10 falls in the leftmost of four bars, each 80
  // wide: 0 when plain, 3 when mirrored.
  const auto left_bar = [&] { return BarAt(view.grabFramebuffer(), {10, 120}); };

  view.BindFeedClient(&own);
  view.RenderView(frame.Copy());
  EXPECT_EQ(left_bar(), 3);
  // Mirroring goes off on the picture already shown, without a new frame.
  view.SetMirror();
  EXPECT_EQ(left_bar(), 0);

  view.BindFeedClient(&remote);
  // Binding another client must clear the previous picture before the new client sends one.
  EXPECT_EQ(left_bar(), kBand);
  view.RenderView(frame.Copy());
  view.SetMirror();
  EXPECT_EQ(left_bar(), 0);
}

}  // namespace
