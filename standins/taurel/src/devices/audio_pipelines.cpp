/*
 * Turns a Device into a pipeline that is ready to start, with three cases on each side: hardware,
 * a file, or neither, which means a tone for the microphone and a discarding sink for the speaker.
 * Hardware elements are attached after parsing, at the elements named "first" and "last".
 */
#include "devices/audio_pipelines.h"

#include "devices/audio_format.h"

namespace taurel {
namespace {

// The type matters: g_object_set reads its variadic argument at the width of the property, which
// is 64 bits.
constexpr gint64 kSpeakerBufferUs = 80'000;

}  // namespace

std::unique_ptr<Pipeline> MakeMicrophonePipeline(const Device& microphone) {
  const std::string tail = "audioconvert name=first ! audioresample ! " + kAudioCaps + " ! appsink name=out";
  if (microphone.hardware) {
    // A live source sets its own pace, so samples are handed over on arrival instead of waiting
    // for the clock.
    auto pipeline = std::make_unique<Pipeline>(tail + " sync=false", kErrorMicrophone);
    pipeline->AttachSource(gst_device_create_element(microphone.hardware.get(), nullptr));
    return pipeline;
  }
  if (microphone.file.empty()) {
    return std::make_unique<Pipeline>("audiotestsrc is-live=true samplesperbuffer=960 volume=0.25 freq=" +
                                          std::to_string(microphone.tone_hz) + " ! " + tail + " sync=false",
                                      kErrorMicrophone);
  }
  // Here the appsink keeps its default of syncing to the clock; without that the file would be
  // read as fast as the disk allows.
  auto pipeline = std::make_unique<Pipeline>("filesrc name=file ! wavparse ! " + tail, kErrorMicrophone);
  pipeline->Set("file", "location", microphone.file.c_str());
  pipeline->Loop();
  return pipeline;
}

std::unique_ptr<Pipeline> MakeSpeakerPipeline(const Device& speaker, const std::string& source) {
  const std::string head = source + " ! audioconvert ! audioresample name=last";
  if (speaker.hardware) {
    auto pipeline = std::make_unique<Pipeline>(head, kErrorSpeaker);
    GstElement* sink = gst_device_create_element(speaker.hardware.get(), nullptr);
    // Not every sink has this property, and setting an unknown one only logs a warning.
    if (sink && g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "buffer-time")) {
      g_object_set(sink, "buffer-time", kSpeakerBufferUs, nullptr);
    }
    // A null sink is passed on as well: AttachSink marks the pipeline incomplete and Start then
    // returns false.
    pipeline->AttachSink(sink);
    return pipeline;
  }
  const char* sink =
      speaker.file.empty() ? "fakesink" : "filesink name=file append=true buffer-mode=unbuffered";
  // Syncing is asked for explicitly, because these sinks would otherwise take buffers without
  // regard to their timestamps.
  auto pipeline =
      std::make_unique<Pipeline>(head + " ! " + kAudioCaps + " ! " + sink + " sync=true", kErrorSpeaker);
  // With a fakesink there is no element named "file", and Set does nothing.
  pipeline->Set("file", "location", speaker.file.c_str());
  return pipeline;
}

}  // namespace taurel
