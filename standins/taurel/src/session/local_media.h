#pragma once

#include <map>

#include "session/local_stream.h"

namespace taurel {

/// The local streams and tracks of one connection, by handle. Operations on an unknown handle give false
/// or null. Lives on the worker.
class LocalMedia {
 public:
  struct Handlers {
    std::function<void(Bytes)> send_rtp;
    /// What is published has changed, so the next offer will differ.
    std::function<void()> on_change;
  };

  LocalMedia(AudioModule& audio, Handlers handlers) : audio_(audio), handlers_(std::move(handlers)) {}

  StreamHandle CreateStream(std::string id);
  bool Publish(StreamHandle stream, bool published);
  void DestroyStream(StreamHandle stream);

  TrackHandle AdoptTrack(std::unique_ptr<LocalTrack> track);
  LocalTrack* FindTrack(TrackHandle track);
  bool Attach(StreamHandle stream, TrackHandle track);
  bool Detach(StreamHandle stream, TrackHandle track);
  void DestroyTrack(TrackHandle track);

  bool SwitchLayer(int kind, int layer, bool on);
  void SetOffer(Description offer);
  /// Nothing is encoded while there is no secure path.
  void SetSending(bool sending);

  std::vector<OfferedStream> Describe() const;
  void HandleRtcp(const RtcpContents& contents);
  void AddSenderReports(RtcpContents& contents) const;
  SendRates Report(std::vector<Stats>& reports);

 private:
  void UpdateEncoders();

  AudioModule& audio_;
  const Handlers handlers_;
  Description offer_;
  bool sending_ = false;
  LayerSwitches switches_;
  std::map<TrackHandle, std::unique_ptr<LocalTrack>> tracks_;
  std::map<StreamHandle, LocalStream> streams_;  // After tracks_: streams point to tracks.
};

}  // namespace taurel
