#pragma once

#include "core/event_loop.h"
#include "core/pipeline.h"
#include "devices/audio_module.h"
#include "media/level_meter.h"
#include "media/local_track.h"
#include "rtp/send_stream.h"

namespace taurel {

/// Encodes the microphone as Opus into a send stream; silence while `track` is muted. Lives on the worker.
class AudioEncoder {
 public:
  AudioEncoder(AudioModule& audio, const LocalTrack& track, const OpusParameters& opus, SendStream& stream);

  int level() { return level_.Peak(); }

 private:
  void Encode(const AudioBlock& block);

  LevelMeter level_;
  // Guarded by the tap's lock.
  GstClockTime next_time_ = GST_CLOCK_TIME_NONE;
  GstClockTime last_arrival_ = 0;

  WorkerScope scope_;
  Pipeline pipeline_;
  Subscription sound_;
};

}  // namespace taurel
