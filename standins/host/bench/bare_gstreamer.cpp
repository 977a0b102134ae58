// The peer of the whole client: it encodes the same camera and microphone and decodes the same streams, and
// does nothing else. It encrypts nothing, converts no decoded picture and draws none.
//
// Usage: bare_gstreamer STREAMS. It first prints the ports of each stream, then takes orders as the host
// does.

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
constexpr VideoFormat kCamera{1280, 720, 20};

// The engine's settings.
constexpr char kVideoEncoder[] =
    "appsrc name=in is-live=true format=time do-timestamp=true ! videoscale method=bilinear2 ! "
    "video/x-raw,width=%d,height=%d ! vp8enc target-bitrate=%d deadline=1 cpu-used=-12 threads=1 "
    "lag-in-frames=0 end-usage=cbr error-resilient=default keyframe-max-dist=3000 min-quantizer=4 "
    "max-quantizer=56 static-threshold=100 max-intra-bitrate=800 buffer-size=1000 buffer-initial-size=500 "
    "buffer-optimal-size=600 ! rtpvp8pay mtu=1150 ! udpsink host=127.0.0.1 port=%d sync=false async=false";
constexpr char kAudioEncoder[] =
    "audiotestsrc is-live=true samplesperbuffer=960 volume=0.25 freq=330 ! "
    "audio/x-raw,rate=48000,channels=1,format=S16LE ! opusenc audio-type=voice complexity=7 bitrate-type=vbr "
    "bitrate=%d bandwidth=wideband inband-fec=true packet-loss-percentage=5 dtx=true ! rtpopuspay ! "
    "udpsink host=127.0.0.1 port=%d sync=false async=false";
constexpr int kAudioBitRate = 16000;
constexpr char kDecoder[] =
    "udpsrc name=in address=127.0.0.1 port=0 reuse=false caps=application/x-rtp,%s ! rtpjitterbuffer ! %s ! "
    "fakesink name=out sync=false async=false";

std::atomic<int> decoded_pictures{0};
std::atomic<int> decoded_sounds{0};
std::atomic<GstAppSrc*> camera_layers[2];

/// Runs until the process ends.
GstBin* Play(const std::string& description) {
  GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
  if (!pipeline || gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    throw std::runtime_error("cannot play " + description);
  }
  return GST_BIN(pipeline);
}

/// Returns its port.
int Decode(const char* caps, const char* elements, std::atomic<int>& count) {
  GstBin* decoder = Play(base::StringPrintf(kDecoder, caps, elements));
  gst_pad_add_probe(
      gst_element_get_static_pad(gst_bin_get_by_name(decoder, "out"), "sink"), GST_PAD_PROBE_TYPE_BUFFER,
      [](GstPad*, GstPadProbeInfo*, gpointer count) {
        ++*static_cast<std::atomic<int>*>(count);
        return GST_PAD_PROBE_OK;
      },
      &count, nullptr);
  int port = 0;
  g_object_get(gst_bin_get_by_name(decoder, "in"), "port", &port, nullptr);
  return port;
}

json DecodeStream() {
  return {{"port", Decode("media=video,encoding-name=VP8,clock-rate=90000,payload=96",
                          "rtpvp8depay ! vp8dec threads=1", decoded_pictures)},
          {"audio_port", Decode("media=audio,encoding-name=OPUS,clock-rate=48000,payload=111",
                                "rtpopusdepay ! opusdec", decoded_sounds)}};
}

GstAppSrc* EncodeLayer(int width, int height, int bit_rate, int port) {
  GstBin* encoder = Play(base::StringPrintf(kVideoEncoder, width, height, bit_rate, port));
  return GST_APP_SRC(gst_bin_get_by_name(encoder, "in"));
}

[[noreturn]] void RunCamera() {
  const taurel_pictures::Camera camera(kCamera.width, kCamera.height, kCamera.frame_rate);
  auto due = std::chrono::steady_clock::now();
  for (std::int64_t number = 0;; ++number) {
    const taurel_pictures::Sample picture = camera.Draw(number);
    for (GstAppSrc* layer : camera_layers) {
      if (layer) gst_app_src_push_sample(layer, picture.get());
    }
    std::this_thread::sleep_until(due += std::chrono::milliseconds(1000 / kCamera.frame_rate));
  }
}

json Obey(const std::string& order, const json& arguments) {
  if (order == "send_small") {
    camera_layers[0] = EncodeLayer(320, 180, 150'000, arguments.at("port"));
    Play(base::StringPrintf(kAudioEncoder, kAudioBitRate, arguments.at("port").get<int>()));
    std::thread(RunCamera).detach();
  } else if (order == "send_main") {
    camera_layers[1] = EncodeLayer(kCamera.width, kCamera.height, 1'474'560, arguments.at("port"));
  } else if (order == "count_decoded") {
    return {decoded_pictures.exchange(0), decoded_sounds.exchange(0)};
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  gst_init(nullptr, nullptr);
  json ports = json::array();
  for (int count = std::stoi(argv[1]); count > 0; --count) ports.push_back(DecodeStream());
  std::cout << json{{"streams", ports}} << std::endl;

  for (std::string line; std::getline(std::cin, line);) {
    const json order = json::parse(line);
    std::cout << json{{"result", Obey(order.at("order"), order.at("arguments"))}} << std::endl;
  }
  // The pipelines and the camera still run.
  std::quick_exit(0);
}
