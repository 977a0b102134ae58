/*
 * Runs the offer/answer exchange and passes traffic between the transport, the media and one data
 * channel. A round goes CreateOffer, SetOffer, SetAnswer; SetAnswer is what hands the remote
 * streams to remote_ and returns the state to stable. Packets come in through the Listener
 * overrides and go out through the callbacks that the constructor gives to local_ and remote_.
 * Changes that need a new round are noted in a flag until the state is stable. Results reach the
 * application through observer_.
 */
#include "session/session.h"

#include <algorithm>
#include <ctime>
#include <thread>
#include <utility>

#include "core/log.h"
#include "core/random.h"
#include "session/token.h"

namespace taurel {
namespace {

constexpr Milliseconds kReportPeriod{1000};
// The report count in an RTCP header has five bits, so one packet holds at most 31 blocks.
constexpr std::size_t kBlocksPerReport = 31;

IceCredentials NewIceCredentials() { return {RandomToken(4), RandomToken(16)}; }

}  // namespace

// Members are built in the order of their declaration: observer_ precedes remote_ and
// device_watch_, which take it, and transport_ precedes the media that sends through it.
// report_timer_ is declared last, so it is destroyed before everything its callback uses.
Session::Session(const SessionConfig& config, AudioModule& audio, Observer observer)
    : observer_(std::move(observer)),
      rtcp_ssrc_(RandomSsrc()),
      transport_(config.ice, *this),
      local_(audio, {[this](Bytes packet) { transport_.SendRtp(std::move(packet)); },
                     [this] { NeedNegotiation(); }}),
      remote_(audio, config.pixel_format, observer_,
              [this](const RtcpContents& request) { SendRtcp(request); }),
      device_watch_(config.devices, observer_) {
  offer_.session_id = RandomNumber();
  offer_.cname = RandomToken(8);
  offer_.ice = NewIceCredentials();
  offer_.fingerprint = transport_.fingerprint();
  report_timer_.Start(kReportPeriod, [this] { SendReports(); });
}

void Session::CreateOffer(const RTCOfferAnswerOptionsExt& options) {
  ++offer_.version;
  if (options.ice_restart) offer_.ice = NewIceCredentials();
  offer_.streams = local_.Describe();
  const bool sends_video = std::any_of(offer_.streams.begin(), offer_.streams.end(),
                                       [](const auto& stream) { return stream.main; });
  // Once offered, the video section stays in every later offer, even when no video is sent any
  // more, because SDP does not let a media section disappear between offers.
  offer_.video_section = offer_.video_section || sends_video || options.offer_to_receive_video > 0;
  offer_.data_section = channel_.has_value();
  // The closure owns the SDP text, which keeps the pointer from c_str() valid for the length of
  // the callback.
  observer_.Notify([sdp = WriteOffer(offer_)](auto& callback, void* context) {
    callback.OnGetLocalDescriptionSuccess(sdp.c_str(), context);
  });
}

void Session::SetOffer(Description offer) {
  offered_ = true;
  if (signaling_state_ != kSignalingHaveLocalOffer) SetSignalingState(kSignalingHaveLocalOffer);
  transport_.SetLocal(offer.ice);
  local_.SetOffer(std::move(offer));
}

bool Session::SetAnswer(const Description& answer) {
  // Without an earlier SetOffer the answer is refused before the transport sees it. If the
  // transport rejects it, the port, the receivers and the signaling state stay as they were.
  if (!offered_ || !transport_.SetRemote(answer)) return false;
  remote_sctp_port_ = answer.sctp_port;
  UpdateDataChannel();
  for (const VideoReceiver* added : remote_.Apply(answer)) RememberViews(added->handle(), added->views());
  // The state has to be stable first, since RaiseNegotiationIfDue does nothing in any other state.
  SetSignalingState(kSignalingStable);
  RaiseNegotiationIfDue();
  return true;
}

void Session::SetSignalingState(SignalingState state) {
  signaling_state_ = state;
  observer_.Notify([state](auto& callback, void* context) { callback.OnSignalingChange(state, context); });
}

void Session::NeedNegotiation() {
  negotiation_needed_ = true;
  RaiseNegotiationIfDue();
}

void Session::RaiseNegotiationIfDue() {
  // The flag is cleared only when the state is stable, since the exchange is not evaluated
  // otherwise. If a channel is created and a stream changed while an answer is pending, both set
  // the flag, and SetAnswer then raises a single callback.
  if (signaling_state_ != kSignalingStable || !std::exchange(negotiation_needed_, false)) return;
  observer_.Notify([](auto& callback, void*) { callback.OnRenegotiationNeeded(kSignalingStable); });
}

bool Session::CreateDataChannel(std::string label) {
  // A session has one channel at most; a second request fails, whatever its label.
  if (channel_ || label.size() > DataChannel::kMaxLabelBytes) return false;
  DataChannel::Handlers handlers;
  handlers.send = [this](const void* data, std::size_t size) { transport_.SendSctp(data, size); };
  handlers.on_state = [this](DataChannelState state) {
    observer_.Notify([state](auto& callback, void*) { callback.OnDataChannelStateChange(state); });
  };
  handlers.on_text = [this](const std::string& text) {
    observer_.Notify([text](auto& callback, void*) {
      callback.OnReceivedMsgFromRemoteDataChannel(text.c_str(), static_cast<int>(text.size()));
    });
  };
  channel_.emplace(std::move(label), std::move(handlers));
  NeedNegotiation();
  return true;
}

// Runs after an answer and after each change of connection state, because either the remote port
// or the secure transport may be the last to become available.
void Session::UpdateDataChannel() {
  if (!channel_) return;
  if (!transport_.secure()) return channel_->Close();
  if (remote_sctp_port_) channel_->Connect(*remote_sctp_port_, transport_.dtls_client());
}

TrackHandle Session::AdoptTrack(std::unique_ptr<LocalTrack> track) {
  // The views are fetched before the track is moved away. A microphone has none, and nothing is
  // remembered for it.
  const auto views = track->kind() == LocalTrack::Kind::kMicrophone ? nullptr : track->views();
  const TrackHandle handle = local_.AdoptTrack(std::move(track));
  if (views) RememberViews(handle, views);
  return handle;
}

void Session::RememberViews(TrackHandle track, std::shared_ptr<Views> views) {
  // Finished views are swept out whenever a track is added, which keeps the map from growing over
  // a long call. Until then a removed track can still be found here.
  for (auto entry = views_.begin(); entry != views_.end();) {
    entry = entry->second->finished() ? views_.erase(entry) : std::next(entry);
  }
  views_[track] = std::move(views);
}

std::shared_ptr<Views> Session::FindViews(TrackHandle track) {
  const auto* views = Lookup(views_, track);
  return views ? *views : nullptr;
}

void Session::RequestStats() {
  std::vector<Stats> stats;
  const SendRates sent = local_.Report(stats);
  remote_.Report(stats);
  // There is no probing for spare bandwidth: what is known to be available is what loss allows and what
  // arrives.
  stats.emplace_back("VideoBwe")
      .Add("availableSendBw", sent.target)
      .Add("targetEncBr", sent.target)
      .Add("actualEncBr", sent.actual)
      .Add("availableRecvBw", remote_.bits_per_second());
  stats.emplace_back("hardwareStatus")
      .Add("cpuCores", std::thread::hardware_concurrency())
      .Add("processCpuMs", std::clock() / (CLOCKS_PER_SEC / 1000));
  // A list keeps its elements in place as others come and go, so the lent array stays valid until
  // ReleaseStats gets the same pointer.
  RtcStatsReportArray* array = lent_reports_.emplace_back(std::move(stats)).array();
  observer_.Notify([array](auto& callback, void*) { callback.OnStatsReport(array); });
}

void Session::ReleaseStats(RtcStatsReportArray* array) {
  lent_reports_.remove_if([array](StatsReport& report) { return report.array() == array; });
}

void Session::OnCandidate(const LocalCandidate& candidate) {
  observer_.Notify([candidate](auto& callback, void*) {
    callback.OnIceCandidate(candidate.text.c_str(), "audio", 0, candidate.rtt_to_turn_ms, candidate.network);
  });
}

void Session::OnGatheringState(IceGatheringState state) {
  observer_.Notify([state](auto& callback, void* context) { callback.OnIceGatheringChange(state, context); });
}

void Session::OnConnectionState(IceConnectionState state) {
  Log(state == kIceConnectionFailed ? kLogWarning : kLogInfo,
      "ICE connection state " + std::to_string(state));
  observer_.Notify(
      [state](auto& callback, void* context) { callback.OnIceConnectionChange(state, context); });
  // Media needs a secure transport, but a state other than failed does not stop it.
  local_.SetSending(transport_.secure() && state != kIceConnectionFailed);
  UpdateDataChannel();
}

void Session::OnRtp(const Bytes& bytes) {
  // Bytes that do not parse as RTP are dropped here.
  if (auto packet = RtpPacket::Parse(bytes.data(), bytes.size())) remote_.Receive(std::move(*packet));
}

void Session::OnRtcp(const Bytes& packet) {
  const RtcpContents contents = ParseRtcp(packet);
  // One compound packet can concern both directions, so both sides get the whole of it and pick
  // out their own parts.
  local_.HandleRtcp(contents);
  remote_.HandleRtcp(contents);
}

void Session::OnSctp(const Bytes& packet) {
  if (channel_) channel_->Receive(packet);
}

void Session::SendRtcp(const RtcpContents& contents) {
  transport_.SendRtcp(WriteRtcp(contents, rtcp_ssrc_, offer_.cname));
}

void Session::SendReports() {
  RtcpContents contents;
  local_.AddSenderReports(contents);
  for (const ReportBlock& block : remote_.TakeReportBlocks()) {
    // A full packet is sent before the next block is added. With 40 blocks, the first packet
    // carries the sender reports and 31 blocks, and the last one 9. Exactly 31 blocks fit in a
    // single packet.
    if (contents.report_blocks.size() == kBlocksPerReport) SendRtcp(std::exchange(contents, {}));
    contents.report_blocks.push_back(block);
  }
  SendRtcp(contents);
}

}  // namespace taurel
