#pragma once

#include <optional>

#include "media/audio_encoder.h"
#include "media/stats_report.h"
#include "media/video_encoder.h"

namespace taurel {

struct LayerSwitches {
  bool small = true;
  bool main = true;
  bool screen = true;
};

struct SendRates {
  std::int64_t target = 0;
  std::int64_t actual = 0;
};

/// A local stream: at most one microphone and one video track, and SSRCs that outlast any track.
/// Lives on the worker.
class LocalStream {
 public:
  LocalStream(std::string id, AudioModule& audio, std::function<void(Bytes)> send);

  bool published() const { return published_; }
  void set_published(bool published) { published_ = published; }

  /// Replaces the track of the same kind. True when the stream never had one, so that the offer changes.
  bool Attach(LocalTrack& track);
  /// False when the stream does not hold `track`.
  bool Detach(const LocalTrack& track);

  OfferedStream Describe() const;
  /// Takes over the SSRCs of a small layer that the caller has written into the offer.
  void AdoptSmallLayer(const Description& offer);
  /// Runs exactly the encoders that `offer` lists and that are switched on; none without an offer.
  void Update(const Description* offer, const LayerSwitches& switches);

  void HandleRtcp(const RtcpContents& contents);
  void AddSenderReports(RtcpContents& contents) const;
  void Report(std::vector<Stats>& reports, SendRates& rates);

 private:
  struct Layer {
    std::optional<SendStream> stream;
    std::optional<VideoEncoder> encoder;
  };

  void RunLayer(Layer& layer, bool on, PictureSize largest);
  Stats ReportAudio();
  Stats ReportVideo(SendRates& rates);

  const std::string id_;
  AudioModule& audio_module_;
  const std::function<void(Bytes)> send_;
  bool published_ = false;
  bool screen_ = false;
  LocalTrack* microphone_ = nullptr;
  LocalTrack* video_ = nullptr;
  std::optional<SendStream> audio_stream_;
  std::optional<AudioEncoder> audio_encoder_;
  Layer main_;
  Layer small_;
};

}  // namespace taurel
