/*
 * Counts, decodes and queues the Opus packets of one remote sender. Receive feeds the decoder,
 * whose output goes into queue_, and the playout subscription mixes from that queue into each
 * speaker block. The subscription exists from construction, the decoder only from the first
 * packet.
 */
#include "media/audio_receiver.h"

namespace taurel {

AudioReceiver::AudioReceiver(std::uint32_t ssrc, MediaSource source, AudioModule& audio)
    : source_(std::move(source)),
      reception_(ssrc, kAudioClockRate),
      playout_(audio.playout().Subscribe([this](AudioBlock& block) { queue_.MixInto(block); })) {}

void AudioReceiver::Receive(const RtpPacket& packet) {
  reception_.Count(packet);
  // Also starts a fresh decoder with the next packet after an error has removed the old one.
  if (!decoder_) StartDecoder();
  decoder_->Push(packet);
}

void AudioReceiver::StartDecoder() {
  DecodingPipeline::Handlers handlers;
  handlers.on_decoded = [this](GstSample* sample) {
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    // Sizes are in bytes: 1920 bytes make 960 samples.
    std::vector<std::int16_t> samples(gst_buffer_get_size(buffer) / sizeof(std::int16_t));
    if (samples.empty()) return;
    gst_buffer_extract(buffer, 0, samples.data(), samples.size() * sizeof(std::int16_t));
    level_.Add(samples);
    queue_.Add(samples);
  };
  // Posted, because the error can be raised inside decoder_->Push, and destroying the decoder
  // there would pull it from under its own running code.
  handlers.on_error = [this] { scope_.Post([this] { decoder_.reset(); }); };
  // The second text opens with a property because DecodingPipeline appends it directly to its
  // rtpjitterbuffer element.
  decoder_.emplace(
      "media=audio,encoding-name=OPUS,clock-rate=48000,payload=" + std::to_string(kOpusPayloadType),
      "latency=60 ! rtpopusdepay ! opusdec plc=true use-inband-fec=true ! audioconvert ! " + kAudioCaps,
      std::move(handlers));
}

Stats AudioReceiver::Report() {
  Stats stats(reception_.ssrc(), "audio", source_.track_id);
  // Read once so that both delays include the same amount: 40 ms queued with a wait of 60 reports
  // 100.
  const int queued_ms = queue_.queued_ms();
  return stats.Add("bytesRecv", reception_.bytes())
      .Add("pktsRecv", reception_.packets())
      .Add("pktsLost", reception_.packets_lost())
      .Add("jitBufMs", queued_ms + (decoder_ ? decoder_->wait_ms() : 0))
      .Add("curDelayMs", queued_ms + (decoder_ ? decoder_->delay_ms() : 0))
      .Add("oLevel", level_.Peak())
      .Add("flushedBuf", queue_.flush_count())
      .Add("accRate", "0");  // Sound is dropped when it piles up, never sped up.
}

}  // namespace taurel
