#pragma once

#include <atomic>

#include "core/event_loop.h"
#include "core/pipeline.h"
#include "media/local_track.h"
#include "rtp/send_stream.h"

namespace taurel {

/// Encodes a track as VP8 into a send stream, starting with a key frame. Lives on the worker.
class VideoEncoder {
 public:
  /// Larger pictures are scaled down to fit `largest`.
  VideoEncoder(LocalTrack& track, PictureSize largest, SendStream& stream);

  void RequestKeyFrame() { key_frame_wanted_ = true; }
  void SetRateShare(double share) { rate_share_ = share; }

  PictureSize sent_size() const { return sent_size_; }
  std::int64_t frames_per_second() { return frames_.PerSecond(); }
  int target_bit_rate() const;

 private:
  /// Runs on the encoding thread ahead of each picture.
  void Steer();

  std::atomic<bool> key_frame_wanted_{false};
  std::atomic<double> rate_share_;
  std::atomic<PictureSize> sent_size_{PictureSize()};
  RateMeter frames_;
  // Encoding thread only.
  Clock::time_point last_key_frame_ = Clock::now();
  int applied_bit_rate_ = 0;

  WorkerScope scope_;
  Pipeline pipeline_;
  Subscription pictures_;
};

}  // namespace taurel
