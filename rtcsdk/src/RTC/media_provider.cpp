/*
 * Owns the engine's peer factory and the shared peer connection, and passes session calls on to
 * them. createPeerFactory() has to succeed before a connection can be made, and the offer, answer,
 * description and data channel calls then reach the connection through its guarded slot. The slot
 * keeps the object from being deleted during such a call, and without an object the call does
 * nothing or returns a fallback. Release runs the other way round, connection first and factory
 * second.
 */
#include "rtcsdk/media_provider.h"

#include <glog/logging.h>

#include <vector>

#include "RTC/engine_tuning.h"
#include "RTC/provider_state.h"
#include "RTCUtils/json_util.h"
#include "rtcsdk/device_manager.h"
#include "rtcsdk/media_setting.h"

namespace OVRTCMediaSdk {
namespace {

// The records point into `list`.
std::vector<taurel::IceServer> IceServersIn(const Json& list) {
  // Returns a pointer into the JSON string itself. get_ref() matters here: get() would make a
  // temporary copy and leave the pointer dangling. A value that is not a string counts as empty.
  const auto text = [](const Json& entry, const char* key) {
    const Json& value = Member(entry, key);
    return value.is_string() ? value.get_ref<const std::string&>().c_str() : "";
  };
  std::vector<taurel::IceServer> servers;
  if (!list.is_array()) return servers;
  for (const Json& entry : list) {
    const char* url = text(entry, "url");
    // An entry without a URL is skipped, while a missing user name or credential is passed as "".
    // The fields are filled by position, with the URL last.
    if (*url) servers.push_back({text(entry, "username"), text(entry, "credential"), url});
  }
  return servers;
}

}  // namespace

// Never destroyed, like the SDK's other shared objects: engine threads may still call in while the process
// exits.
OVRTCMediaProvider* OVRTCMediaProvider::getInstance() {
  static auto* const instance = new OVRTCMediaProvider;
  return instance;
}

OVRTCMediaProvider::OVRTCMediaProvider() : state_(std::make_unique<State>()) {}

OVRTCMediaProvider::~OVRTCMediaProvider() {
  // The connection goes before the factory that made it.
  releasePeerConnection();
  releasePeerFactory();
}

const GuardedSlot<Peer*>& EngineAccess::CurrentPeer(const OVRTCMediaProvider& provider) {
  return provider.state_->peer;
}

bool OVRTCMediaProvider::createPeerFactory(const std::string& name) {
  // The settings are applied first, so that they are in place when the factory is created.
  TuneEngine(*OVRTCMediaSetting::GetInstance());
  const std::unique_ptr<Factory::FactoryReturn> outcome = Factory::Create(name, false, nullptr);
  // The new factory is in the slot before the old one is deleted, so no caller can pick up the old
  // one in between.
  delete state_->factory.Exchange(outcome->factory.release());
  // Stored before the result is checked, so getFactoryDetailCode() can also explain a failure.
  state_->factory_detail = outcome->detail;
  if (outcome->result == Factory::kResultFailed) return false;
  // Has to follow the exchange, because the device manager enumerates through the factory in the
  // slot.
  OVRTCMediaDeviceManager::getInstance()->InitDeviceInfo();
  return true;
}

void OVRTCMediaProvider::releasePeerFactory() { delete state_->factory.Exchange(nullptr); }

bool OVRTCMediaProvider::hasPeerFactory() const { return state_->factory.Peek() != nullptr; }

std::int64_t OVRTCMediaProvider::getFactoryDetailCode() const { return state_->factory_detail; }

void OVRTCMediaProvider::UpdateFieldTrails(bool media_server_meeting) {
  // Only ever switches the trial on. A later call with true does not undo it.
  if (!media_server_meeting) Factory::UpdateFieldTrials("Orvisa-BWE-AllocatorIgnoreBWE", "Enabled");
}

void OVRTCMediaProvider::SetConfigIntVar(int id, int value) { Factory::SetConfigIntVar(id, value); }
int OVRTCMediaProvider::GetConfigIntVar(int id) { return Factory::GetConfigIntVar(id); }
void OVRTCMediaProvider::SetConfigFloatVar(int id, float value) { Factory::SetConfigFloatVar(id, value); }
float OVRTCMediaProvider::GetConfigFloatVar(int id) { return Factory::GetConfigFloatVar(id); }

// Returns the existing connection if there is one, and then ignores the arguments. The slot owns
// the result, so the caller must not delete it, and it is valid until releasePeerConnection().
Peer* OVRTCMediaProvider::createPeerConnection(Json ice_servers, taurel::RTCMediaCallback* observer,
                                               std::string /*unused*/, bool rgba_frames) {
  // Makes check and creation one step. Two threads could otherwise both find the slot empty and
  // each create a connection.
  const std::lock_guard lock(state_->peer_creation_mutex);
  if (Peer* existing = state_->peer.Peek()) return existing;
  Peer* peer = createSeparatePeerConnection(ice_servers, observer, rgba_frames).release();
  // Without a factory `peer` is null, the slot stays empty and the next call tries again.
  state_->peer.Exchange(peer);
  return peer;
}

// The caller owns this connection; it never enters the slot, so releasePeerConnection() does not
// touch it. The result is null without a factory.
std::unique_ptr<Peer> OVRTCMediaProvider::createSeparatePeerConnection(const Json& ice_servers,
                                                                       taurel::RTCMediaCallback* observer,
                                                                       bool rgba_frames) {
  // The records borrow their text from `ice_servers`, which must stay unchanged until the engine
  // call returns.
  const std::vector<taurel::IceServer> servers = IceServersIn(ice_servers);
  std::unique_ptr<Peer> peer;
  state_->factory.Use([&](Factory* factory) {
    peer = factory->CreatePeerConnection(servers.data(), servers.size(), observer, nullptr, rgba_frames);
  });
  return peer;
}

Peer* OVRTCMediaProvider::getCurrentAvengine() const { return state_->peer.Peek(); }

void OVRTCMediaProvider::releasePeerConnection() {
  // Once the slot is empty a view's owner can no longer wait for a frame in flight, so the frames stop first.
  std::unique_lock lock(state_->viewed_tracks_mutex);
  // Takes the whole set in one step, so the calls below run without the mutex and a second release
  // finds nothing left to do.
  const std::set<void*> viewed_tracks = std::exchange(state_->viewed_tracks, {});
  lock.unlock();
  for (void* track : viewed_tracks) unregAllUICallbackForVideoTrack(nullptr, track, false);

  // From here on, guarded calls find no connection. The object itself is deleted at the end of the
  // function, after the stream and track handles have been cleared.
  const std::unique_ptr<Peer> peer(state_->peer.Exchange(nullptr));
  for (auto* handle : {&state_->local_stream, &state_->screen_stream, &state_->audio_track,
                       &state_->video_track, &state_->screen_track}) {
    *handle = nullptr;
  }
}

void OVRTCMediaProvider::mediaCreateOffer(taurel::RTCOfferAnswerOptionsExt options) {
  Tell(state_->peer, &Peer::CreateOffer, options);
}

void OVRTCMediaProvider::mediaCreateAnswer(void* /*unused*/, taurel::RTCOfferAnswerOptionsExt options) {
  Tell(state_->peer, &Peer::CreateAnswer, options);
}

bool OVRTCMediaProvider::mediaSetRemoteSdp(void* /*unused*/, const char* sdp,
                                           taurel::SdpDirectionType direction) {
  LOG(INFO) << "mediaSetRemoteSdp";
  // A null description gives false without asking the engine.
  return sdp && Ask(state_->peer, false, &Peer::SetRemoteDescription, sdp, direction);
}

int OVRTCMediaProvider::mediaSetLocalSdp(Peer* peer, const char* sdp, taurel::SdpDirectionType direction,
                                         std::function<void(bool)> completion) {
  LOG(INFO) << "mediaSetLocalSdp";
  if (!sdp) return 0;
  // A connection passed in is called directly, not through the slot, so the caller must keep it
  // alive during the call. This is the way to reach one from createSeparatePeerConnection().
  if (peer) return peer->SetLocalDescription(sdp, direction, std::move(completion));
  // With no description or no connection the result is 0 and `completion` is not called.
  return Ask(state_->peer, 0, &Peer::SetLocalDescription, sdp, direction, std::move(completion));
}

int OVRTCMediaProvider::createLocDataChannel(const char* label) {
  return Ask(state_->peer, kEngineFailure, &Peer::CreateDataChannel, label);
}

int OVRTCMediaProvider::sendMsgWithDataChannel(const char* data, int length) {
  return Ask(state_->peer, kEngineFailure, &Peer::SendDataChannelMessage, data, length);
}

}  // namespace OVRTCMediaSdk
