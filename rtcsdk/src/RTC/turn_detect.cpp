/*
 * Finds public addresses and relays by letting a separate peer connection gather ICE candidates.
 * DetectLocalIceServer starts a timer and requests an offer, OnGetLocalDescriptionSuccess applies
 * it, and OnIceCandidate collects the findings. The run ends early once enough is found, else at
 * the first timer if there is any finding, else at the second. All these paths meet in
 * CompletionInternalFunction, which reports at most once. An object serves one run, since
 * `started` is never reset.
 */
#include "rtcsdk/turn_detect.h"

#include <glog/logging.h>

#include <algorithm>

#include "RTC/engine_access.h"
#include "RTCUtils/json_util.h"
#include "base/strings.h"
#include "rtcsdk/timer.h"

namespace OVRTCMediaSdk {
namespace {

constexpr int kFirstWaitMs = 2000;
// Counted from the end of the first wait, so a run that finds nothing ends after about 2000 + 3000
// = 5000 ms.
constexpr int kSecondWaitMs = 3000;
constexpr std::size_t kEnoughRelays = 3;

// Among the fields that follow "candidate:" (RFC 8839).
constexpr std::size_t kAddressField = 4;
// For "candidate:1 1 udp 100 ADDR 5000 typ relay", field 4 is ADDR and field 7 is relay.
constexpr std::size_t kTypeField = 7;

constexpr char kPublicKey[] = "ip";
constexpr char kRelayKey[] = "iceServerIp";

// An entry without the key compares as null, which never equals a text.
bool Lists(const Json& list, const char* key, const std::string& address) {
  return std::any_of(list.begin(), list.end(),
                     [&](const Json& entry) { return Member(entry, key) == address; });
}

}  // namespace

struct OVRTCMediaLocalTurnDetect::State {
  GuardedSlot<OVRTCMediaLocalIceServerCallback*> callback;
  GuardedSlot<Peer*> peer;  // Owned.
  std::atomic<bool> started{false};
  std::atomic<bool> completed{false};

  mutable std::mutex mutex;  // Guards the three findings.
  // Both lists start as JSON null, which counts as empty and becomes an array at the first
  // push_back. A list without findings is therefore reported as null, not as an empty array.
  Json public_addresses;
  Json relays;
  std::string host_address;

  // The first timer's task starts the second, so the first is destroyed, and its thread joined, before it.
  OVRTCTimer second_timer;
  OVRTCTimer first_timer;
};

OVRTCMediaLocalTurnDetect::OVRTCMediaLocalTurnDetect() : state_(std::make_unique<State>()) {}

OVRTCMediaLocalTurnDetect::~OVRTCMediaLocalTurnDetect() {
  // Withdrawn before the peer goes, so a timer or candidate that completes the run later finds no
  // callback. The timers themselves end only when State is destroyed, after this body.
  state_->callback.Exchange(nullptr);
  delete state_->peer.Exchange(nullptr);
}

void OVRTCMediaLocalTurnDetect::DetectLocalIceServer(Json ice_servers,
                                                     OVRTCMediaLocalIceServerCallback* callback) {
  // Later calls are dropped together with their callback.
  if (state_->started.exchange(true)) return;
  state_->callback.Exchange(callback);
  state_->peer.Exchange(Provider().createSeparatePeerConnection(ice_servers, this, false).release());
  // Started before the offer is requested, so the run ends even if no offer or candidate ever
  // arrives.
  state_->first_timer.AsyncWait(kFirstWaitMs, &OVRTCMediaLocalTurnDetect::TimeOut2SecondsAction, this);

  taurel::RTCOfferAnswerOptionsExt audio_only;
  // Without a local track, the offer needs this to contain a media section to gather candidates
  // for.
  audio_only.offer_to_receive_audio = 1;
  Tell(state_->peer, &Peer::CreateOffer, audio_only);
}

// Applying the offer is what makes the engine gather.
void OVRTCMediaLocalTurnDetect::OnGetLocalDescriptionSuccess(const char* sdp, void* /*context*/) {
  if (sdp) Tell(state_->peer, &Peer::SetLocalDescription, sdp, taurel::kSdpOffer, [](bool) {});
}

void OVRTCMediaLocalTurnDetect::OnIceCandidate(const char* candidate, const char* /*sdp_mid*/,
                                               int /*sdp_mline_index*/, int rtt_to_turn_ms,
                                               taurel::NetworkType network_type) {
  if (!candidate) return;
  LOG(INFO) << "candidate:" << candidate << ", rtt_to_turn_ms:" << rtt_to_turn_ms
            << ", network_type:" << network_type;
  const std::string_view text = candidate;
  // Without a colon, find gives npos, and npos + 1 wraps to 0, so the whole text is split.
  const std::vector<std::string> fields = base::SplitString(text.substr(text.find(':') + 1), " ");
  if (fields.size() <= kTypeField || fields[kAddressField].empty()) return;
  const std::string& address = fields[kAddressField];
  const std::string& type = fields[kTypeField];

  {
    const std::lock_guard lock(state_->mutex);
    if (type == "relay" && !Lists(state_->relays, kRelayKey, address)) {
      state_->relays.push_back({{kRelayKey, address}, {"rtt", rtt_to_turn_ms}});
    } else if (type == "srflx" && !Lists(state_->public_addresses, kPublicKey, address)) {
      state_->public_addresses.push_back({{kPublicKey, address}, {"type", static_cast<int>(network_type)}});
    } else {
      // Known relays and public addresses also end up here and return, as they cannot change the
      // outcome. Of several host addresses the last one stays.
      if (type == "host") state_->host_address = address;
      return;
    }
    // Leaving this block releases the mutex, which CompletionInternalFunction locks again.
    if (state_->relays.size() < kEnoughRelays || state_->public_addresses.empty()) return;
  }
  LOG(INFO) << "relay complet detect with no 2s timeout";
  CompletionInternalFunction();
}

void OVRTCMediaLocalTurnDetect::TimeOut2SecondsAction() {
  std::unique_lock lock(state_->mutex);
  const bool found_nothing = state_->public_addresses.empty() && state_->relays.empty();
  lock.unlock();
  if (found_nothing) {
    state_->second_timer.AsyncWait(kSecondWaitMs, &OVRTCMediaLocalTurnDetect::TimeOut3SecondsAction, this);
  } else {
    CompletionInternalFunction();
  }
}

void OVRTCMediaLocalTurnDetect::TimeOut3SecondsAction() { CompletionInternalFunction(); }

void OVRTCMediaLocalTurnDetect::CompletionInternalFunction() {
  state_->callback.Use([this](OVRTCMediaLocalIceServerCallback* callback) {
    // Further relays and the timers can still get here after the report; the flag stops them.
    if (state_->completed.exchange(true)) return;
    std::unique_lock lock(state_->mutex);
    Json public_addresses = state_->public_addresses;
    Json relays = state_->relays;
    std::string host_address = state_->host_address;
    // Released before the handler runs, so that it may call IsPublicIplist or IsRelayInlist
    // without a deadlock.
    lock.unlock();
    callback->OnDetectCompletionHandler(std::move(public_addresses), std::move(relays), host_address);
  });
}

bool OVRTCMediaLocalTurnDetect::IsPublicIplist(const std::string& address) const {
  const std::lock_guard lock(state_->mutex);
  return Lists(state_->public_addresses, kPublicKey, address);
}

bool OVRTCMediaLocalTurnDetect::IsRelayInlist(const std::string& address) const {
  const std::lock_guard lock(state_->mutex);
  return Lists(state_->relays, kRelayKey, address);
}

}  // namespace OVRTCMediaSdk
