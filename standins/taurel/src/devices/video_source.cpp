/*
 * Delivers pictures from cameras, video files, the X11 screen or drawn patterns through one
 * interface. PatternSource draws on its own thread at a steady rate, while PipelineSource wraps a
 * GStreamer pipeline and tracks whether it has come up. OpenVideoDevice picks between them by what
 * the device holds. Pipeline sources pass through Opened, which blocks until the first picture, an
 * error or the time limit, so on_picture may run before the opening function has returned.
 */
#include "devices/video_source.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/strings.h"
#include "core/clock.h"
#include "core/pipeline.h"
#include "devices/pattern.h"

namespace taurel {
namespace {

constexpr Milliseconds kFirstPictureLimit{10000};
// Square pixels are demanded so that videoscale cannot meet the size by changing the pixel aspect
// ratio instead.
constexpr char kI420[] = "video/x-raw,format=I420,colorimetry=bt601,pixel-aspect-ratio=1/1";

Pattern::Motif MotifOf(const Device& device) {
  if (device.plain) return Pattern::Motif::kPlain;
  return device.type == kDeviceScreen ? Pattern::Motif::kSlide : Pattern::Motif::kPortrait;
}

class PatternSource final : public VideoSource {
 public:
  PatternSource(const Device& device, const VideoFormat& format, Handlers handlers)
      : pattern_(MotifOf(device), device.color, format),
        period_(std::chrono::nanoseconds(std::chrono::seconds(1)) / format.frame_rate),
        handlers_(std::move(handlers)),
        thread_(&PatternSource::Run, this) {}

  // The flag is set under the lock so that the wake-up cannot fall between Run's check and its
  // wait. A handler must not destroy the source, since a thread cannot join itself.
  ~PatternSource() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    stop_.notify_one();
    thread_.join();
  }

 private:
  void Run() {
    auto due = Clock::now();
    for (std::int64_t number = 0;; ++number) {
      // The sample is released after the call; a handler that keeps it needs a reference of its
      // own. No lock is held here.
      handlers_.on_picture(pattern_.Draw(number).get());
      // Counting from the last due time keeps drawing time from adding up. After a delay the
      // schedule restarts from now instead of catching up in a burst: with a period of 33 ms, a
      // picture that took 50 ms is followed at 50, then 83.
      due = std::max(due + period_, Clock::now());
      std::unique_lock lock(mutex_);
      if (stop_.wait_until(lock, due, [this] { return stopping_; })) return;
    }
  }

  const Pattern pattern_;
  const Clock::duration period_;
  const Handlers handlers_;
  std::mutex mutex_;  // Guards stopping_.
  std::condition_variable stop_;
  bool stopping_ = false;
  // Declared last, because Run starts at once and uses the members above.
  std::thread thread_;
};

class PipelineSource final : public VideoSource {
 public:
  // The callbacks copy the handlers, as the reference may not outlive the constructor.
  PipelineSource(const std::string& description, const Handlers& handlers)
      : pipeline_(description, kErrorCamera) {
    pipeline_.OnSample([this, on_picture = handlers.on_picture](GstSample* picture) {
      Settle(Outcome::kRunning);
      on_picture(picture);
    });
    pipeline_.OnError([this, on_failure = handlers.on_failure] {
      // An error while opening is reported by Open's result alone, and a second error finds
      // kFailed, so on_failure runs at most once.
      if (Settle(Outcome::kFailed) == Outcome::kRunning) on_failure();
    });
  }

  Pipeline& pipeline() { return pipeline_; }

  bool Open() {
    if (!pipeline_.Start()) return false;
    std::unique_lock lock(mutex_);
    // An error ends the wait early. On a timeout the outcome is still kOpening, which counts as
    // failure.
    settled_.wait_for(lock, kFirstPictureLimit, [this] { return outcome_ != Outcome::kOpening; });
    return outcome_ == Outcome::kRunning;
  }

 private:
  enum class Outcome { kOpening, kRunning, kFailed };

  /// Returns the previous outcome. A failure is final.
  Outcome Settle(Outcome outcome) {
    std::lock_guard lock(mutex_);
    const Outcome previous = outcome_;
    if (previous != Outcome::kFailed) outcome_ = outcome;
    settled_.notify_one();
    return previous;
  }

  std::mutex mutex_;  // Guards outcome_.
  std::condition_variable settled_;
  Outcome outcome_ = Outcome::kOpening;
  // Declared last and so destroyed first, as its callbacks use the members above.
  Pipeline pipeline_;
};

// With drop-only, videorate thins out a fast source but never repeats pictures for a slow one.
// `paced` makes the sink wait for each picture's time, which a file needs and a live camera does
// not.
std::string ConvertTo(const VideoFormat& format, bool paced) {
  return base::StringPrintf(
      "videorate drop-only=true max-rate=%d ! videoconvert ! videoscale ! %s,width=%d,height=%d ! "
      "appsink name=out sync=%d",
      format.frame_rate, kI420, format.width, format.height, paced);
}

/// Prefers a mode of the wanted size; most USB cameras reach their full rate at it only as JPEG.
std::string ChooseCameraMode(GstDevice* camera, const VideoFormat& format) {
  const CapsPtr offered(gst_device_get_caps(camera));
  const auto size = base::StringPrintf(",width=%d,height=%d", format.width, format.height);
  // First match wins. For 640x480, a camera with JPEG only at 1280x720 but raw at 640x480 gets the
  // raw mode. Raw of another size is scaled later.
  for (const std::string& mode : {"image/jpeg" + size, "video/x-raw" + size, std::string("video/x-raw")}) {
    const CapsPtr wanted(gst_caps_from_string(mode.c_str()));
    if (offered && gst_caps_can_intersect(offered.get(), wanted.get())) return mode;
  }
  // Reached when the camera reports no caps, or has neither raw video nor JPEG of the wanted size.
  return "image/jpeg";
}

std::unique_ptr<VideoSource> Opened(std::unique_ptr<PipelineSource> source) {
  return source->Open() ? std::move(source) : nullptr;
}

}  // namespace

std::unique_ptr<VideoSource> OpenVideoDevice(const Device& device, VideoFormat format,
                                             const VideoSource::Handlers& handlers) {
  // The device's own size and rate override the request separately: a device of 640x480 without a
  // rate, asked for 1280x720 at 30, gives 640x480 at 30.
  if (device.format.width) format = {device.format.width, device.format.height, format.frame_rate};
  if (device.format.frame_rate) format.frame_rate = device.format.frame_rate;

  if (device.hardware) {
    const std::string mode = ChooseCameraMode(device.hardware.get(), format);
    const char* decoder = base::StartsWith(mode, "image/jpeg") ? "jpegdec ! " : "";
    auto source = std::make_unique<PipelineSource>(
        "capsfilter name=first caps=\"" + mode + "\" ! " + decoder + ConvertTo(format, false), handlers);
    source->pipeline().AttachSource(gst_device_create_element(device.hardware.get(), nullptr));
    return Opened(std::move(source));
  }
  if (device.file.empty()) return std::make_unique<PatternSource>(device, format, handlers);

  auto source = std::make_unique<PipelineSource>("filesrc name=file ! decodebin ! " + ConvertTo(format, true),
                                                 handlers);
  // Set as a property, so that spaces, quotes or "!" in the path are not parsed as pipeline
  // syntax.
  source->pipeline().Set("file", "location", device.file.c_str());
  source->pipeline().Loop();
  return Opened(std::move(source));
}

// Nothing scales here, so the pictures have the size of the screen. The caps behind ximagesrc set
// the capture rate.
std::unique_ptr<VideoSource> OpenX11Screen(int frame_rate, const VideoSource::Handlers& handlers) {
  return Opened(std::make_unique<PipelineSource>(
      base::StringPrintf("ximagesrc use-damage=false ! video/x-raw,framerate=%d/1 ! videoconvert ! %s ! "
                         "appsink name=out sync=false",
                         frame_rate, "video/x-raw,format=I420,colorimetry=bt601"),
      handlers));
}

}  // namespace taurel
