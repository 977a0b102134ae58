#pragma once

#include <optional>

#include "core/event_loop.h"
#include "devices/audio_module.h"
#include "media/decoding_pipeline.h"
#include "media/level_meter.h"
#include "media/playout_queue.h"
#include "media/stats_report.h"
#include "rtp/reception.h"
#include "sdp/description.h"

namespace taurel {

/// Decodes one remote voice into the speaker's mix, from its first packet on. Lives on the worker.
class AudioReceiver {
 public:
  AudioReceiver(std::uint32_t ssrc, MediaSource source, AudioModule& audio);

  const MediaSource& source() const { return source_; }
  Reception& reception() { return reception_; }

  void Receive(const RtpPacket& packet);
  Stats Report();

 private:
  void StartDecoder();

  const MediaSource source_;
  Reception reception_;
  PlayoutQueue queue_;
  LevelMeter level_;
  const Subscription playout_;
  WorkerScope scope_;
  std::optional<DecodingPipeline> decoder_;
};

}  // namespace taurel
