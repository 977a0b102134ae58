/*
 * Runs the offer/answer exchange and the ICE reporting between engine and signalling. A local
 * description from the engine is rewritten, stored and applied, and then sent as an invite the
 * first time and as a modify request later. The remote description goes to the engine, and the
 * return to the stable state replays queued stream requests. Both descriptions are guarded by the
 * stream directory's mutex, while the ICE callbacks work on atomics.
 */
#include <glog/logging.h>

#include <iterator>

#include "Connection/connection_state.h"
#include "Connection/sdp_rules.h"
#include "rtcsdk/logger.h"
#include "rtcsdk/sdp_modify.h"

namespace OVRTCMediaSdk {
namespace {

// Indexed by the engine's state value, so the order of the names has to follow the enum.
constexpr const char* kIceStateNames[] = {"kIceConnectionNew",       "kIceConnectionChecking",
                                          "kIceConnectionConnected", "kIceConnectionCompleted",
                                          "kIceConnectionFailed",    "kIceConnectionDisconnected",
                                          "kIceConnectionClosed",    "kIceConnectionMax"};
constexpr const char* kGatheringStateNames[] = {"kIceGatheringNew", "kIceGatheringGathering",
                                                "kIceGatheringComplete"};

template <std::size_t kCount>
void LogName(const char* const (&names)[kCount], std::size_t value) {
  // A value beyond the table logs nothing instead of reading past its end.
  if (value < kCount) LOG(INFO) << names[value];
}

taurel::RTCOfferAnswerOptionsExt OfferOptions(bool ice_restart) { return {1, 1, true, ice_restart, true}; }

bool IsConnected(taurel::IceConnectionState state) {
  // Both states count as up, so moving from connected to completed is no new connection.
  return state == taurel::kIceConnectionConnected || state == taurel::kIceConnectionCompleted;
}

Json CandidateBody(const char* candidate, const char* sdp_mid, int sdp_mline_index) {
  return {{"candidate", {{"candidate", candidate}, {"sdpMid", sdp_mid}, {"sdpMLineIndex", sdp_mline_index}}}};
}

}  // namespace

taurel::SignalingState OVRTCMediaConnection::State::SignalingState() {
  return Ask(CurrentPeer(), taurel::kSignalingClosed, &Peer::GetSignalingState);
}

void OVRTCMediaConnection::State::ApplyLocalSdp(std::function<void(bool)> completion) const {
  Provider().mediaSetLocalSdp(nullptr, local_sdp.c_str(), taurel::kSdpOffer, std::move(completion));
}

std::string OVRTCMediaConnection::State::LocalSdp() const {
  // For completions, which run without holding the mutex themselves; the copy stays valid when a
  // later negotiation replaces the text.
  const std::lock_guard lock(streams->mutex);
  return local_sdp;
}

std::string OVRTCMediaConnection::State::Rewrite(std::string sdp, const std::string& answer) const {
  // Without a local stream there is nothing to tag, and the description stays as the engine made
  // it.
  if (streams->local.empty()) return sdp;
  sdp = zv_sdpByModifyOpusParam(sdp, OpusParametersFor(sdp, answer));
  bool has_video = false;
  for (const auto& [id, stream] : streams->local) {
    // Each pass works on the result of the one before, so the tags of all local streams accumulate
    // in one description.
    sdp = TagStream(sdp, id, stream->getStreamType(), rewrite_application_profile);
    has_video = has_video || stream->hasVideo();
  }
  // Looks at the description after tagging; one that already has a SIM group must not get a
  // second.
  const bool has_small_layer = sdp.find("a=ssrc-group:SIM") != std::string::npos;
  return simulcast && has_video && !has_small_layer ? modSdpByInsertingSSRCGroupSIM(sdp) : sdp;
}

void OVRTCMediaConnection::State::SendCandidate(Json body) const {
  Tell(signaling, &Signaling::SendInfoMessageWithSDP, "candidate", std::move(body));
}

void OVRTCMediaConnection::createOffer() { Provider().mediaCreateOffer(OfferOptions(false)); }
void OVRTCMediaConnection::createAnswer() { Provider().mediaCreateAnswer(nullptr, OfferOptions(false)); }
void OVRTCMediaConnection::ConnectIceRestart() { Provider().mediaCreateOffer(OfferOptions(true)); }

void OVRTCMediaConnection::OnRenegotiationNeeded(taurel::SignalingState state) {
  {
    const std::lock_guard lock(state_->streams->mutex);
    // Offers follow from local streams; after a hang-up or without such a stream, the engine's
    // request is ignored. The block ends the lock before createOffer calls into the engine.
    if (state_->hung_up || state_->streams->local.empty()) return;
  }
  LOG(INFO) << "OnRenegotiationNeeded, signal state:" << state;
  if (state != taurel::kSignalingClosed) createOffer();
}

void OVRTCMediaConnection::OnGetLocalDescriptionSuccess(const char* sdp, void* /*context*/) {
  if (!sdp) return;
  // Held until the description is handed to the engine, so that no other thread can replace
  // local_sdp between rewriting and applying it.
  const std::lock_guard lock(state_->streams->mutex);
  state_->local_sdp = state_->Rewrite(sdp, state_->remote_sdp);
  LOG(INFO) << "------after regular st-----" << MaskSecrets(state_->local_sdp);

  state_->ApplyLocalSdp([state = state_.get()](bool applied) {
    if (!applied) {
      LOG(ERROR) << "after createoffer, set local sdp failure";
      // A failed description brings no change to the stable state, so the waiting requests are
      // restarted from here.
      return state->ReplayRequests();
    }
    LOG(INFO) << "after createoffer, set local sdp success";
    if (state->hung_up) return;
    // Cleared only after an offer was applied: if the first one fails, the next still goes out as
    // the invite. Later ones become modify requests with a null body.
    if (state->first_offer.exchange(false)) {
      Tell(state->signaling, &Signaling::SendInviteMessageWithSDP, state->LocalSdp());
    } else {
      Tell(state->signaling, &Signaling::SendModifyMessageWithSDP, state->LocalSdp(), nullptr);
    }
  });
}

void OVRTCMediaConnection::GetRemoteSdp(std::string sdp, const std::string& type, Json /*message*/) {
  LOG(INFO) << "GetRemoteSdp sdptype:" << type << ",sdp:" << MaskSecrets(sdp);
  // Added before storing, so that remote_sdp, which Rewrite later reads for the Opus parameters,
  // is the same text that the engine gets.
  sdp += TuningLines();
  {
    const std::lock_guard lock(state_->streams->mutex);
    state_->remote_sdp = sdp;
  }
  Provider().mediaSetRemoteSdp(nullptr, sdp.c_str(),
                               type == "answer" ? taurel::kSdpAnswer : taurel::kSdpOffer);
}

void OVRTCMediaConnection::AnswerSignaling(std::string sdp, bool is_answer) {
  const bool accepted =
      Provider().mediaSetRemoteSdp(nullptr, sdp.c_str(), is_answer ? taurel::kSdpAnswer : taurel::kSdpOffer);
  if (is_answer && accepted) createAnswer();
  state_->Raise(kRTCEventAnswerApplied);
}

void OVRTCMediaConnection::OnSignalingChange(taurel::SignalingState state, void* /*context*/) {
  if (state_->hung_up) return;
  // Makes the next ICE connection count as a new one, which is announced again.
  if (state == taurel::kSignalingClosed) state_->ice_up = false;
  if (state == taurel::kSignalingStable) state_->ReplayRequests();
}

void OVRTCMediaConnection::OnIceCandidate(const char* candidate, const char* sdp_mid, int sdp_mline_index,
                                          int /*rtt_to_turn_ms*/, taurel::NetworkType /*network_type*/) {
  if (!candidate || !sdp_mid) return;
  LOG(INFO) << "icecandidate," << candidate;
  // Once ICE is connected, further candidates are not sent to the server.
  if (state_->hung_up || IsConnected(state_->ice_state)) return;
  state_->SendCandidate(CandidateBody(candidate, sdp_mid, sdp_mline_index));
}

void OVRTCMediaConnection::OnGetLocalIceCandidate(const char* candidate, void* /*context*/) {
  // This callback brings no media section, so the candidate goes out under a fixed one.
  if (candidate) state_->SendCandidate(CandidateBody(candidate, "video", 0));
}

void OVRTCMediaConnection::OnIceConnectionChange(taurel::IceConnectionState state, void* /*context*/) {
  // Recorded even after a hang-up, because OnIceCandidate reads it.
  state_->ice_state = state;
  if (state_->hung_up) return;
  LOG(INFO) << "ice connection state:" << state;
  LogName(kIceStateNames, state);

  if (state == taurel::kIceConnectionFailed) {
    // A failure after the connection was up gives "402", one before that gives "401". The exchange
    // also clears the flag, so a recovery raises the connected event again.
    const char* code = state_->ice_up.exchange(false) ? "402" : "401";
    state_->RaiseText(kRTCEventIceFailed, {{"errCode", code}, {"errorMsg", "iceConnectionStateFailed"}});
  } else if (IsConnected(state) && !state_->ice_up.exchange(true)) {
    const Json body = {{"candidate", "end-of-candidates"}};
    // Sent before the event, whose callback may delete the connection.
    state_->SendCandidate(body);
    state_->RaiseText(kRTCEventIceConnected, body);
  }
}

void OVRTCMediaConnection::OnIceGatheringChange(taurel::IceGatheringState state, void* /*context*/) {
  LogName(kGatheringStateNames, state);
}

void OVRTCMediaConnection::OnGetLocalDescriptionFailed(const char* /*error*/, void* /*context*/) {
  LOG(INFO) << "-----onGetLocalDescriptionFailed-----";
}

void OVRTCMediaConnection::OnSetRemoteSdpResult(bool success, void* /*context*/) {
  LOG(INFO) << "onSetRemoteSdpResult " << (success ? "success" : "failed");
}

std::string OVRTCMediaConnection::regularSdpString(std::string sdp, std::string remote_sdp) const {
  const std::lock_guard lock(state_->streams->mutex);
  return state_->Rewrite(std::move(sdp), remote_sdp);
}

std::string OVRTCMediaConnection::dealSdpWithStTagInfo(const std::string& sdp, const std::string& stream_id,
                                                       const std::string& type) const {
  return TagStream(sdp, stream_id, type, state_->rewrite_application_profile);
}

std::string OVRTCMediaConnection::dealSdpWithSimulcast(const std::string& sdp) const {
  return modSdpByInsertingSSRCGroupSIM(sdp);
}

bool OVRTCMediaConnection::IsSSRCInSdp(const std::string& text, bool local) const {
  constexpr std::size_t kAffix = 5;  // A report is named like "ssrc_1234_send".
  if (text.size() < kAffix) return false;
  // "ssrc_1234_send" has 14 characters, so 4 are taken from position 5: "1234". A name shorter
  // than ten has no room for both affixes and keeps everything after the first five characters.
  const std::string needle =
      text.substr(kAffix, text.size() < 2 * kAffix ? std::string::npos : text.size() - 2 * kAffix);
  const std::lock_guard lock(state_->streams->mutex);
  const std::string& sdp = local ? state_->local_sdp : state_->remote_sdp;
  return !sdp.empty() && sdp.find(needle) != std::string::npos;
}

}  // namespace OVRTCMediaSdk
