// How much of a 1280x720 stream each render layer draws, and what a frame costs beside the plain
// way of drawing it: mirror the whole frame, scale it smoothly, convert it.

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <thread>

#include "../tests/support/color_bars.h"
#include "ConferenceManager/conference_service.h"
#include "base_view/common/control/render_layer_gl.h"
#include "base_view/common/control/render_layer_qp.h"
#include "testing/virtual_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using test_support::ColorBars;

// Plays 150 frames from a decoder thread into each render layer while the main thread runs the
// event loop, then does the plain drawing on the main thread for comparison. An event filter
// counts the paints, and a handler on the layer's repaint signal tracks how many requests are
// waiting.
constexpr QSize kFrameSize(1280, 720);
constexpr QSize kWidgetSize(960, 640);
constexpr int kFramesPerSecond = 30;
constexpr int kFrames = 150;

// Watches one layer. `pending` rises in the signal's handler and falls when a queued call reaches
// the layer as a MetaCall event; it is atomic because the two can happen on different threads.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  std::atomic<int> pending = 0;

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    pending -= event->type() == QEvent::MetaCall;
    // False lets the event go on to the layer, which still has to paint.
    return false;
  }
};

/// The calling thread's processor time, which other programs do not lengthen.
double ThreadMilliseconds() {
  timespec used{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
  return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

// Waits with the event loop running, so that paints and queued calls are handled meanwhile; a
// sleep would hold them up.
void Spin(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

template <typename Layer, typename Signal>
void Measure(const char* name, taurel::PixelFormat format, Signal repaint_request, OVFeedClient& mirrored) {
  Layer layer;
  layer.BindFeedClient(&mirrored, false);
  layer.resize(kWidgetSize);
  layer.show();
  // Lets the window appear first, so that its opening paints are not counted.
  Spin(500);

  PaintCounter counter;
  layer.installEventFilter(&counter);
  int most_pending = 0;
  // Connected without a context object, the lambda runs directly on the thread that emits the
  // signal.
  QObject::connect(&layer, repaint_request,
                   [&] { most_pending = std::max(most_pending, ++counter.pending); });

  const ColorBars frame(format, kFrameSize);
  double delivering_ms = 0;
  std::atomic<bool> done = false;
  std::thread decoder([&] {
    const auto start = Clock::now();
    for (int count = 0; count < kFrames; ++count) {
      // Each frame is due at a time counted from the start, so a slow one does not shift the rest:
      // frame 30 is due after 30 * 33333 = 999990 microseconds.
      std::this_thread::sleep_until(start + std::chrono::microseconds(1'000'000 / kFramesPerSecond) * count);
      layer.RenderView(frame.Copy());
    }
    // The thread's clock began at zero with the thread, so no start value is subtracted; copying
    // the frames is included.
    delivering_ms = ThreadMilliseconds();
    done = true;
  });
  while (!done) Spin(100);
  decoder.join();
  // Gives the repaint asked for by the last frame time to be drawn and counted.
  Spin(100);
  std::printf(
      "%-8s %d of %d frames drawn at %d/s, at most %d repaint pending, %.2f ms a frame on the decoder's "
      "thread\n",
      name, counter.paints, kFrames, kFramesPerSecond, most_pending, delivering_ms / kFrames);
}

void MeasurePlainWay() {
  const ColorBars frame(taurel::kPixelFormatRGBA, kFrameSize);
  const double start_ms = ThreadMilliseconds();
  for (int count = 0; count < kFrames; ++count) {
    // The image only wraps the frame's pixels; `mirrored` returns a new image, so each round
    // starts from the same data.
    const QImage image(frame.planes()[0], frame.width(), frame.height(),
                       QImage::Format_RGBA8888_Premultiplied);
    QPixmap::fromImage(
        image.mirrored(true, false).scaledToHeight(kWidgetSize.height(), Qt::SmoothTransformation));
  }
  std::printf("%-8s %.2f ms a frame\n", "plain", (ThreadMilliseconds() - start_ms) / kFrames);
}

}  // namespace

int main(int argc, char** argv) {
  const test_support::VirtualDisplay display;
  qputenv("QT_QPA_PLATFORM", "xcb");
  const QApplication application(argc, argv);
  OVConferenceService service(nullptr);
  OVFeedClient own;
  own.local = true;
  own.service = &service;

  Measure<RenderLayerGL2>("OpenGL", taurel::kPixelFormatI420, &GLVideoWidget::sigPaintYUV, own);
  Measure<RenderLayerQP>("painter", taurel::kPixelFormatRGBA, &RenderLayerQP::SigPaintRGB, own);
  MeasurePlainWay();
}
