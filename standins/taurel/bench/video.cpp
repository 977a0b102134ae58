// The CPU cost of receiving a full grid, against bare GStreamer on the same streams, and the delay from
// capture to a remote view.

#include <gst/gst.h>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <list>

#include "base/file_util.h"
#include "support/client.h"
#include "testing/local_server.h"

namespace {

using namespace taurel_testing;
using nlohmann::json;
using Clock = std::chrono::steady_clock;
using test_support::LocalServer;

constexpr int kStreamCount = 12;
constexpr std::chrono::seconds kWarmUp{2};
constexpr std::chrono::seconds kMeasuringTime{8};

struct Load {
  double cpu_percent;
  double frames_per_second;
};

// Raised by frame callbacks on other threads while Measure resets and reads it, hence atomic. Each
// process counts its own frames.
std::atomic<int> frame_count{0};

// The sending and the receiving process both build the ids here, which is how the receiver finds
// each sender's track.
std::string SenderId(int index) { return "sender" + std::to_string(index); }

void Require(bool condition) {
  if (!condition) throw std::runtime_error("the call did not come about");
}

// std::clock adds up the CPU time of all threads of this process but not of its running children,
// so 100 percent is one core kept busy. For example, 4 CPU seconds within the 8 measured give 50
// percent. Twelve streams at 20 frames per second should show about 240 frames per second.
Load Measure() {
  std::this_thread::sleep_for(kWarmUp);
  const std::clock_t start = std::clock();
  frame_count = 0;
  std::this_thread::sleep_for(kMeasuringTime);
  const double seconds = kMeasuringTime.count();
  return {100.0 * (std::clock() - start) / CLOCKS_PER_SEC / seconds, frame_count / seconds};
}

// A camera name makes a client that only sends, an empty one a client that only receives.
ClientOptions VideoOnly(const std::string& camera) {
  ClientOptions options;
  options.camera = camera;
  options.send_audio = false;
  options.send_video = !camera.empty();
  options.receive = camera.empty();
  // The bare pipeline converts to RGBA as well, so both sides pay for the conversion.
  options.rgba = camera.empty();
  return options;
}

/// Runs in a process of its own, so that its encoders do not count.
void Send(const json& server) {
  Stage stage("camera:id=tile,size=320x180,fps=20");
  // A list does not move its elements as it grows, so each client stays where it was built.
  std::list<Client> senders;
  for (int i = 0; i < kStreamCount; ++i) {
    ClientOptions options = VideoOnly("tile");
    options.id = SenderId(i);
    senders.emplace_back(stage, server, kAnn, options);
  }
  // Keeps the senders alive until the parent writes something or closes the input.
  std::cin.get();
}

/// Runs in a process of its own, at the same time as the engine, so that both meet the same machine.
/// Prints its ports, and after a line of input its load.
void ReceiveWithBareGStreamer() {
  gst_init(nullptr, nullptr);
  for (int i = 0; i < kStreamCount; ++i) {
    GstElement* pipeline = gst_parse_launch(
        "udpsrc name=in address=127.0.0.1 port=0 reuse=false"
        " caps=application/x-rtp,media=video,encoding-name=VP8,clock-rate=90000"
        " ! rtpjitterbuffer ! rtpvp8depay ! vp8dec threads=1 ! videoconvert ! video/x-raw,format=RGBA"
        " ! fakesink name=out sync=false async=false signal-handoffs=true",
        nullptr);
    g_autoptr(GstElement) in = gst_bin_get_by_name(GST_BIN(pipeline), "in");
    g_autoptr(GstElement) out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    // The unary plus turns the lambda into a function pointer, which G_CALLBACK can cast.
    g_signal_connect(out, "handoff", G_CALLBACK(+[](void*, void*, void*, void*) { ++frame_count; }), nullptr);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    int port = 0;
    // Port 0 lets the system choose, so the real number can be read only after the state change
    // has bound the socket.
    g_object_get(in, "port", &port, nullptr);
    std::cout << port << std::endl;
  }
  // Holds the measurement back until the parent is ready to start its own.
  std::cin.get();
  const Load load = Measure();
  std::cout << json{load.cpu_percent, load.frames_per_second} << std::endl;
}

// Measures the engine three times: playing beside the baseline, paused while the server keeps
// sending, and paused with the server told to stop.
void CompareCpu() {
  LocalServer server("media");
  const std::string self = base::GetExecutablePath().value();
  test_support::ChildProcess senders({self, "send", server.facts().dump()});
  test_support::ChildProcess baseline({self, "bare"});
  Stage stage;
  Client receiver(stage, server.facts(), kBob, VideoOnly(""));
  auto& engine = receiver.engine();
  engine.StopAudioOutputDevice();
  Require(receiver.WaitFor("track", kStreamCount));
  for (int i = 0; i < kStreamCount; ++i) {
    const auto track = receiver.RemoteTrack(SenderId(i));
    // The client's own views would do work that the baseline does not, so a callback that only
    // counts takes their place.
    engine.UnregisterAllFrameCallbacks(track, false);
    engine.RegisterFrameCallback(
        track, [](auto, void*) { ++frame_count; }, nullptr, false, false);
    // The baseline prints one port per stream, so each turn takes the next line and has the server
    // copy this stream there.
    server.Order("media_mirror",
                 {{"participant", SenderId(i)}, {"port", std::stoi(baseline.ReadLine().value())}});
  }
  // Starts the baseline's measurement just ahead of the engine's, so that both cover nearly the
  // same seconds.
  baseline.WriteLine("");
  const Load playing = Measure();
  const json reported = json::parse(baseline.ReadLine().value());
  const Load bare{reported[0], reported[1]};

  // Stops only the decoding. Packets still arrive, so this load shows what receiving them costs
  // until the server is told below.
  for (int i = 0; i < kStreamCount; ++i) engine.PauseRemoteVideo(receiver.RemoteTrack(SenderId(i)));
  const Load still_sent = Measure();
  for (int i = 0; i < kStreamCount; ++i)
    receiver.Request("modify", {{"stream", SenderId(i)}, {"video", false}});
  const Load paused = Measure();

  std::printf("%d streams of 320x180, CPU of one core\n", kStreamCount);
  std::printf("  bare GStreamer %5.1f%%  %3.0f frames/s\n", bare.cpu_percent, bare.frames_per_second);
  std::printf("  engine         %5.1f%%  %3.0f frames/s  ratio %.2f (at most 1.30)\n", playing.cpu_percent,
              playing.frames_per_second, playing.cpu_percent / bare.cpu_percent);
  std::printf("  engine, paused %5.1f%%  (%.1f%% if the server is not told and keeps sending)\n",
              paused.cpu_percent, still_sent.cpu_percent);
}

void MeasureDelay() {
  // These three are declared ahead of the clients and so outlive them, as the callbacks use them
  // for as long as the clients exist.
  std::mutex mutex;
  Clock::time_point captured[kPatternSteps + 1];
  std::vector<double> delays_ms;

  LocalServer server("media");
  Stage stage("camera:id=full");
  Client sender(stage, server.facts(), kAnn, VideoOnly("full"));
  Client receiver(stage, server.facts(), kBob, VideoOnly(""));
  receiver.AskForMainLayer(kAnn.name);
  const auto note_capture = [&](std::unique_ptr<taurel::VideoFrame> frame, void*) {
    // Taken before the lock and before the picture is examined, so that neither adds to the delay.
    const auto now = Clock::now();
    std::lock_guard lock(mutex);
    // The step read from the picture links a capture to its arrival. A step that comes again
    // overwrites the earlier time.
    captured[Look(*frame).step] = now;
  };
  const auto note_arrival = [&](std::unique_ptr<taurel::VideoFrame> frame, void*) {
    const auto now = Clock::now();
    std::lock_guard lock(mutex);
    delays_ms.push_back(std::chrono::duration<double, std::milli>(now - captured[Look(*frame).step]).count());
  };
  sender.engine().RegisterFrameCallback(sender.camera(), note_capture, nullptr, true, false);
  // A smaller picture may come first; measuring waits for the full width.
  Require(test_support::WaitUntil([&] { return receiver.View(kAnn.name).latest().width == 1280; }));
  std::this_thread::sleep_for(kWarmUp);
  // Registered after the warm-up, so that the delays of the start do not count, while captures
  // have been noted since before it.
  receiver.engine().RegisterFrameCallback(receiver.RemoteTrack(kAnn.name), note_arrival, nullptr, false,
                                          false);
  std::this_thread::sleep_for(kMeasuringTime);

  // The callbacks are still registered, so the lock keeps the list unchanged while it is sorted
  // and printed.
  std::lock_guard lock(mutex);
  Require(!delays_ms.empty());
  std::sort(delays_ms.begin(), delays_ms.end());
  std::printf("capture to remote view at 1280x720: median %.0f ms (under 150), worst %.0f ms, %zu frames\n",
              delays_ms[delays_ms.size() / 2], delays_ms.back(), delays_ms.size());
}

}  // namespace

// Without a role this is the parent, which starts the same program again as "send" and "bare".
int main(int argc, char** argv) {
  const std::string role = argc > 1 ? argv[1] : "";
  if (role == "send" && argc == 3) {
    Send(json::parse(argv[2]));
  } else if (role == "bare") {
    ReceiveWithBareGStreamer();
  } else {
    CompareCpu();
    MeasureDelay();
  }
}
