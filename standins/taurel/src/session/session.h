#pragma once

#include <list>
#include <map>
#include <optional>

#include "net/data_channel.h"
#include "net/transport.h"
#include "session/device_watch.h"
#include "session/local_media.h"
#include "session/remote_media.h"

namespace taurel {

struct SessionConfig {
  IceConfig ice;
  DeviceCatalog devices;
  PixelFormat pixel_format;
};

/// The offer/answer state of a peer connection, and the wiring between its transport and its media.
/// Lives on the worker.
class Session final : private Transport::Listener {
 public:
  Session(const SessionConfig& config, AudioModule& audio, Observer observer);

  SignalingState signaling_state() const { return signaling_state_; }
  void CreateOffer(const RTCOfferAnswerOptionsExt& options);
  void SetOffer(Description offer);
  bool SetAnswer(const Description& answer);

  bool CreateDataChannel(std::string label);
  bool SendText(std::string text) { return channel_ && channel_->Send(std::move(text)); }

  LocalMedia& local() { return local_; }
  RemoteMedia& remote() { return remote_; }
  TrackHandle AdoptTrack(std::unique_ptr<LocalTrack> track);
  /// Also finds a track that is gone while one of its frame callbacks is still running.
  std::shared_ptr<Views> FindViews(TrackHandle track);
  const std::map<TrackHandle, std::shared_ptr<Views>>& all_views() const { return views_; }

  void RequestStats();
  void ReleaseStats(RtcStatsReportArray* array);

 private:
  void OnCandidate(const LocalCandidate& candidate) override;
  void OnGatheringState(IceGatheringState state) override;
  void OnConnectionState(IceConnectionState state) override;
  void OnRtp(const Bytes& packet) override;
  void OnRtcp(const Bytes& packet) override;
  void OnSctp(const Bytes& packet) override;

  void SetSignalingState(SignalingState state);
  void NeedNegotiation();
  void RaiseNegotiationIfDue();
  void UpdateDataChannel();
  void RememberViews(TrackHandle track, std::shared_ptr<Views> views);
  void SendRtcp(const RtcpContents& contents);
  void SendReports();

  const Observer observer_;
  const std::uint32_t rtcp_ssrc_;
  Offer offer_;  // What stays the same from one offer to the next.
  SignalingState signaling_state_ = kSignalingStable;
  bool offered_ = false;
  bool negotiation_needed_ = false;
  std::optional<std::uint16_t> remote_sctp_port_;
  std::map<TrackHandle, std::shared_ptr<Views>> views_;
  std::list<StatsReport> lent_reports_;
  Transport transport_;
  std::optional<DataChannel> channel_;
  LocalMedia local_;
  RemoteMedia remote_;
  DeviceWatch device_watch_;
  Timer report_timer_;
};

}  // namespace taurel
