/*
 * Runs one microphone and one speaker pipeline and carries sound between them and the taps. Start,
 * Stop, StartUnlessChosen and Reopen change a side under mutex_, and Open does the actual switch.
 * Captured sound is cut into blocks, cleaned of echo, muted if asked, dumped and published. For
 * playout the receivers fill each block, which is shown to the echo canceller and then written to
 * the speaker's buffer.
 */
#include "devices/audio_module.h"

#include <cstring>

#include "devices/audio_pipelines.h"

namespace taurel {

AudioModule::AudioModule(DeviceCatalog catalog, std::shared_ptr<AudioControls> controls,
                         std::function<void()> on_capture_failure)
    : catalog_(std::move(catalog)),
      controls_(std::move(controls)),
      on_capture_failure_(std::move(on_capture_failure)) {}

bool AudioModule::Start(DeviceType type, const std::string& id) {
  std::lock_guard lock(mutex_);
  return Open(type, id);
}

void AudioModule::Stop(DeviceType type) {
  std::lock_guard lock(mutex_);
  // Replacing the side destroys its pipeline, which waits for the device thread while mutex_ is
  // held; a handler that took mutex_ would deadlock here.
  SideOf(type) = {Side::Wish::kStopped, "", nullptr};
}

bool AudioModule::StartUnlessChosen(DeviceType type) {
  std::lock_guard lock(mutex_);
  Side& side = SideOf(type);
  // A side that was stopped on purpose stays stopped; the result then only tells whether a device
  // exists.
  if (side.wish != Side::Wish::kUndecided) return side.pipeline || catalog_.Find(type, "");
  // Even without a device now: one that is plugged in later is taken by Reopen.
  side.wish = Side::Wish::kRunning;
  return Open(type, "");
}

bool AudioModule::Reopen() {
  std::lock_guard lock(mutex_);
  bool reopened = true;
  for (const DeviceType type : {kDeviceAudioInput, kDeviceAudioOutput}) {
    Side& side = SideOf(type);
    if (side.wish != Side::Wish::kRunning) continue;
    // Closed first, since Open would otherwise keep the old pipeline when the id is unchanged.
    side.pipeline.reset();
    // The calls to Open stand left of `&& reopened` so that the speaker is still tried after the
    // microphone has failed. The former device comes first, then the default.
    reopened = (Open(type, side.id) || Open(type, "")) && reopened;
  }
  return reopened;
}

// The caller must hold mutex_.
bool AudioModule::Open(DeviceType type, const std::string& id) {
  const auto device = catalog_.Find(type, id);
  if (!device) return false;
  Side& side = SideOf(type);
  if (side.pipeline && side.id == device->id) return true;
  auto pipeline = type == kDeviceAudioInput ? OpenMicrophone(*device) : OpenSpeaker(*device);
  // The new pipeline must be running before it replaces the old one, so a failure leaves the side
  // as it was.
  if (!pipeline->Start()) return false;
  side = {Side::Wish::kRunning, device->id, std::move(pipeline)};
  if (type == kDeviceAudioOutput) controls_->set_last_speaker(device->id);
  // A synthetic microphone cannot hear the speaker, and cancelling would only distort it.
  if (type == kDeviceAudioInput) cancelling_echo_ = device->hardware != nullptr;
  return true;
}

std::unique_ptr<Pipeline> AudioModule::OpenMicrophone(const Device& device) {
  auto pipeline = MakeMicrophonePipeline(device);
  pipeline->OnError(on_capture_failure_);
  pipeline->OnSample([this, unread = std::vector<std::uint8_t>()](GstSample* sample) mutable {
    const MappedBuffer sound(gst_sample_get_buffer(sample));
    // Buffers need not match the block size, so the rest waits in `unread`. A block is 480 samples
    // or 960 bytes: 2500 bytes give two blocks and leave 580.
    unread.insert(unread.end(), sound.data(), sound.data() + sound.size());
    for (AudioBlock block; unread.size() >= sizeof block;
         unread.erase(unread.begin(), unread.begin() + sizeof block)) {
      std::memcpy(block.data(), unread.data(), sizeof block);
      HandleCaptured(block);
    }
  });
  return pipeline;
}

std::unique_ptr<Pipeline> AudioModule::OpenSpeaker(const Device& device) {
  // A live source of silence sets the pace, two blocks at a time, and the mix is written over it.
  auto pipeline = MakeSpeakerPipeline(
      device, "audiotestsrc name=pace is-live=true wave=silence samplesperbuffer=960 ! " + kAudioCaps);
  pipeline->Probe("pace", GST_PAD_PROBE_TYPE_BUFFER, [this](GstPadProbeInfo* info) {
    // This may give up the old buffer and return a copy, so the probe info must be pointed at the
    // result before the buffer travels on.
    GstBuffer* buffer = gst_buffer_make_writable(gst_pad_probe_info_get_buffer(info));
    info->data = buffer;
    FillPlayout(buffer);
  });
  return pipeline;
}

void AudioModule::HandleCaptured(AudioBlock& block) {
  if (cancelling_echo_) echo_canceller_.Clean(block);
  // Muting follows the canceller, which thus goes on hearing the room. Receivers still get blocks,
  // filled with zeros.
  if (microphone_muted()) block = {};
  controls_->Dump(block);
  captured_.Publish(block);
}

void AudioModule::FillPlayout(GstBuffer* buffer) {
  // The silent source may mark its buffers as gaps, which elements downstream may treat as silence
  // without reading the mix.
  GST_BUFFER_FLAG_UNSET(buffer, GST_BUFFER_FLAG_GAP);
  for (std::size_t offset = 0; offset < gst_buffer_get_size(buffer); offset += sizeof(AudioBlock)) {
    AudioBlock block{};
    playout_.Publish(block);
    // Receivers are asked even while muted, and the canceller is told of the silence that is
    // really played.
    if (speaker_muted()) block = {};
    if (cancelling_echo_) echo_canceller_.NotePlayed(block);
    gst_buffer_fill(buffer, offset, block.data(), sizeof block);
  }
}

}  // namespace taurel
