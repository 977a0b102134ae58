#pragma once

#include <map>

#include "media/audio_receiver.h"
#include "media/video_receiver.h"
#include "session/observer.h"

namespace taurel {

/// The streams that the latest answer lists, by SSRC. Lives on the worker.
class RemoteMedia {
 public:
  RemoteMedia(AudioModule& audio, PixelFormat format, Observer observer, VideoReceiver::Feedback feedback);

  /// Starts and stops receivers; those that stay listed are not disturbed. Returns the new video tracks.
  std::vector<VideoReceiver*> Apply(const Description& answer);
  VideoReceiver* FindTrack(TrackHandle track);

  /// Drops what the answer does not list.
  void Receive(RtpPacket packet);
  void HandleRtcp(const RtcpContents& contents);
  std::vector<ReportBlock> TakeReportBlocks();
  void Report(std::vector<Stats>& reports);
  std::int64_t bits_per_second() { return bit_rate_.PerSecond(); }

 private:
  AudioModule& audio_module_;
  const PixelFormat format_;
  const Observer observer_;
  const VideoReceiver::Feedback feedback_;
  std::map<std::uint32_t, AudioReceiver> audio_;
  std::map<std::uint32_t, VideoReceiver> video_;
  std::map<std::uint32_t, std::uint32_t> original_of_rtx_;
  RateMeter bit_rate_;
};

}  // namespace taurel
