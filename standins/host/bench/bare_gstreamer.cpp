// The peer of the whole client: it encodes the same camera and microphone, decodes the same streams and draws
// them, with its own camera, into one window laid out as the client's grid. It encrypts nothing.
//
// Usage: bare_gstreamer LAYOUT, with LAYOUT the JSON {"window": [WIDTH, HEIGHT], "tiles": [[X, Y, WIDTH,
// HEIGHT], ...]}. The last tile shows the camera and each other one a stream. It first prints the ports of
// each stream, then takes orders as the host does.

#include <gst/app/app.h>

#include <atomic>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "base/strings.h"
#include "taurel_pictures/camera.h"

namespace {

using nlohmann::json;

struct VideoFormat {
  int width;
  int height;
  int frame_rate;
};
// Also the size of the main layer and the frame rate of the window.
constexpr VideoFormat kCamera{1280, 720, 20};

// The engine's settings.
constexpr char kVideoEncoder[] =
    "appsrc name=in is-live=true format=time do-timestamp=true ! videoscale method=bilinear2 ! "
    "video/x-raw,width=%d,height=%d ! vp8enc target-bitrate=%d deadline=1 cpu-used=-12 threads=1 "
    "lag-in-frames=0 end-usage=cbr error-resilient=default keyframe-max-dist=3000 min-quantizer=4 "
    "max-quantizer=56 static-threshold=100 max-intra-bitrate=800 buffer-size=1000 buffer-initial-size=500 "
    "buffer-optimal-size=600 ! rtpvp8pay mtu=1150 ! udpsink host=127.0.0.1 port=%d sync=false async=false";
// 960 samples at 48000 a second make buffers of 20 ms.
constexpr char kAudioEncoder[] =
    "audiotestsrc is-live=true samplesperbuffer=960 volume=0.25 freq=330 ! "
    "audio/x-raw,rate=48000,channels=1,format=S16LE ! opusenc audio-type=voice complexity=7 bitrate-type=vbr "
    "bitrate=%d bandwidth=wideband inband-fec=true packet-loss-percentage=5 dtx=true ! rtpopuspay ! "
    "udpsink host=127.0.0.1 port=%d sync=false async=false";
constexpr int kAudioBitRate = 16000;
// Port 0 lets the system pick a free one, which `PortOf` reads back. The sound is decoded and then
// discarded.
constexpr char kAudioDecoder[] =
    "udpsrc name=in address=127.0.0.1 port=0 reuse=false "
    "caps=application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000,payload=111 ! rtpjitterbuffer ! "
    "rtpopusdepay ! opusdec ! fakesink name=out sync=false async=false";
// Branches of the window's pipeline. A picture is scaled to its tile while it is still I420, where it is
// smaller and the filter cheaper than the compositor's own, which then only converts it.
constexpr char kVideoDecoder[] =
    "udpsrc name=in%d address=127.0.0.1 port=0 reuse=false "
    "caps=application/x-rtp,media=video,encoding-name=VP8,clock-rate=90000,payload=96 ! rtpjitterbuffer ! "
    "rtpvp8depay ! vp8dec threads=1 name=decoder%d ! ";
constexpr char kSelfView[] = "appsrc name=self is-live=true format=time do-timestamp=true ! ";
// Naming the compositor's pad ties the branch to its tile number, by which `PlaceTile` finds the
// pad again. The trailing space keeps joined branches apart.
constexpr char kIntoTile[] = "videoscale method=bilinear ! video/x-raw,width=%d,height=%d ! window.sink_%d ";
constexpr char kWindow[] =
    "compositor name=window background=black ! video/x-raw,format=BGRx,width=%d,height=%d,framerate=%d/1 ! "
    "ximagesink name=out sync=false async=false ";

// Raised on the pipelines' streaming threads and reset by the thread that takes orders, hence
// atomic.
std::atomic<int> decoded_pictures{0};
std::atomic<int> decoded_sounds{0};
std::atomic<int> drawn_pictures{0};
// Filled by orders while the camera thread runs. Null is a layer that nobody has asked for yet.
std::atomic<GstAppSrc*> camera_layers[2];
// Needs no atomic: it is set before the camera thread starts and does not change afterwards.
GstAppSrc* self_view = nullptr;

/// Runs until the process ends.
GstBin* Play(const std::string& description) {
  GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
  // Anything but a failure is accepted, since a change of state may complete later.
  if (!pipeline || gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    throw std::runtime_error("cannot play " + description);
  }
  return GST_BIN(pipeline);
}

void Count(GstElement* element, const char* pad, std::atomic<int>& count) {
  // The probe runs for each buffer that passes the pad. Its function is a plain C callback and
  // cannot capture, so the counter travels as the user data and has to outlive the pipeline.
  gst_pad_add_probe(
      gst_element_get_static_pad(element, pad), GST_PAD_PROBE_TYPE_BUFFER,
      [](GstPad*, GstPadProbeInfo*, gpointer count) {
        ++*static_cast<std::atomic<int>*>(count);
        return GST_PAD_PROBE_OK;
      },
      &count, nullptr);
}

// Only meaningful after `Play`, because the source picks its port when it starts.
int PortOf(GstBin* pipeline, const std::string& name) {
  int port = 0;
  g_object_get(gst_bin_get_by_name(pipeline, name.c_str()), "port", &port, nullptr);
  return port;
}

int DecodeSound() {
  GstBin* decoder = Play(kAudioDecoder);
  Count(gst_bin_get_by_name(decoder, "out"), "sink", decoded_sounds);
  return PortOf(decoder, "in");
}

void PlaceTile(GstBin* window, int index, const json& box) {
  GstElement* compositor = gst_bin_get_by_name(window, "window");
  GstPad* pad = gst_element_get_static_pad(compositor, ("sink_" + std::to_string(index)).c_str());
  // Only the position is set, as the branch has already scaled the picture. The explicit `int`
  // matters: a variadic call does not convert a JSON value.
  g_object_set(pad, "xpos", box.at(0).get<int>(), "ypos", box.at(1).get<int>(), nullptr);
}

/// Returns the ports of each stream.
json DrawStreams(const json& layout) {
  const json& tiles = layout.at("tiles");
  // The last tile is the camera's: three tiles give streams 0 and 1, and tile 2 shows the camera.
  // An empty list gives -1 and is refused.
  const int streams = static_cast<int>(tiles.size()) - 1;
  if (streams < 0) throw std::runtime_error("no tile for the camera");
  std::string description = base::StringPrintf(kWindow, layout.at("window").at(0).get<int>(),
                                               layout.at("window").at(1).get<int>(), kCamera.frame_rate);
  const auto into_tile = [&](int index) {
    return base::StringPrintf(kIntoTile, tiles.at(index).at(2).get<int>(), tiles.at(index).at(3).get<int>(),
                              index);
  };
  // The stream's number goes into the names of its source and decoder and into its compositor pad,
  // so the loop after `Play` can find all three.
  for (int stream = 0; stream < streams; ++stream) {
    description += base::StringPrintf(kVideoDecoder, stream, stream) + into_tile(stream);
  }
  description += kSelfView + into_tile(streams);
  GstBin* window = Play(description);
  self_view = GST_APP_SRC(gst_bin_get_by_name(window, "self"));
  Count(gst_bin_get_by_name(window, "out"), "sink", drawn_pictures);

  json ports = json::array();
  for (int stream = 0; stream < streams; ++stream) {
    PlaceTile(window, stream, tiles.at(stream));
    const std::string number = std::to_string(stream);
    // Counts at the decoder's output, before the compositor, so decoded and drawn pictures are
    // told apart.
    Count(gst_bin_get_by_name(window, ("decoder" + number).c_str()), "src", decoded_pictures);
    ports.push_back({{"port", PortOf(window, "in" + number)}, {"audio_port", DecodeSound()}});
  }
  PlaceTile(window, streams, tiles.at(streams));
  return ports;
}

// The order of the arguments has to match the placeholders of `kVideoEncoder`. The bit rate is in
// bits per second.
GstAppSrc* EncodeLayer(int width, int height, int bit_rate, int port) {
  GstBin* encoder = Play(base::StringPrintf(kVideoEncoder, width, height, bit_rate, port));
  return GST_APP_SRC(gst_bin_get_by_name(encoder, "in"));
}

[[noreturn]] void RunCamera() {
  const taurel_pictures::Camera camera(kCamera.width, kCamera.height, kCamera.frame_rate);
  auto due = std::chrono::steady_clock::now();
  for (std::int64_t number = 0;; ++number) {
    const taurel_pictures::Sample picture = camera.Draw(number);
    // Each pointer is loaded once into `layer`, so the test and the push see the same value.
    // Pushing does not take over the sample, so one picture serves all layers and the self view.
    for (GstAppSrc* layer : camera_layers) {
      if (layer) gst_app_src_push_sample(layer, picture.get());
    }
    gst_app_src_push_sample(self_view, picture.get());
    // The due time advances in fixed steps of 1000 / 20 = 50 ms, so the time spent on drawing does
    // not add up; after a delay the next pictures follow without sleep.
    std::this_thread::sleep_until(due += std::chrono::milliseconds(1000 / kCamera.frame_rate));
  }
}

json Obey(const std::string& order, const json& arguments) {
  // This order also starts the microphone and the camera thread, so until it comes neither the
  // main layer nor the self view gets a picture. Small video and sound go to the same port.
  if (order == "send_small") {
    camera_layers[0] = EncodeLayer(320, 180, 150'000, arguments.at("port"));
    Play(base::StringPrintf(kAudioEncoder, kAudioBitRate, arguments.at("port").get<int>()));
    std::thread(RunCamera).detach();
  } else if (order == "send_main") {
    camera_layers[1] = EncodeLayer(kCamera.width, kCamera.height, 1'474'560, arguments.at("port"));
  } else if (order == "count_decoded") {
    // Reading and zeroing in one step loses no count that arrives in between. The answer is an
    // array: pictures decoded, sounds decoded and pictures drawn since the last such order.
    return {decoded_pictures.exchange(0), decoded_sounds.exchange(0), drawn_pictures.exchange(0)};
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  gst_init(nullptr, nullptr);
  // `std::endl` flushes, so a peer waiting on a pipe gets the line at once.
  std::cout << json{{"streams", DrawStreams(json::parse(argv[1]))}} << std::endl;

  for (std::string line; std::getline(std::cin, line);) {
    const json order = json::parse(line);
    std::cout << json{{"result", Obey(order.at("order"), order.at("arguments"))}} << std::endl;
  }
  // The pipelines and the camera still run.
  std::quick_exit(0);
}
