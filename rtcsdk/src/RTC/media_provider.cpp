#include "rtcsdk/media_provider.h"

#include <glog/logging.h>

#include <vector>

#include "RTC/engine_access.h"
#include "RTC/engine_tuning.h"
#include "RTCUtils/json_util.h"
#include "rtcsdk/device_manager.h"
#include "rtcsdk/media_setting.h"

namespace OVRTCMediaSdk {
namespace {

// The records point into `list`.
std::vector<taurel::IceServer> IceServersIn(const Json& list) {
  const auto text = [](const Json& entry, const char* key) {
    const Json& value = Member(entry, key);
    return value.is_string() ? value.get_ref<const std::string&>().c_str() : "";
  };
  std::vector<taurel::IceServer> servers;
  if (!list.is_array()) return servers;
  for (const Json& entry : list) {
    const char* url = text(entry, "url");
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

OVRTCMediaProvider::~OVRTCMediaProvider() {
  releasePeerConnection();
  releasePeerFactory();
}

bool OVRTCMediaProvider::createPeerFactory(const std::string& name) {
  TuneEngine(*OVRTCMediaSetting::GetInstance());
  const std::unique_ptr<Factory::FactoryReturn> outcome = Factory::Create(name, false, nullptr);
  delete factory_.Exchange(outcome->factory.release());
  factory_detail_ = outcome->detail;
  if (outcome->result == Factory::kResultFailed) return false;
  OVRTCMediaDeviceManager::getInstance()->InitDeviceInfo();
  return true;
}

void OVRTCMediaProvider::releasePeerFactory() { delete factory_.Exchange(nullptr); }

bool OVRTCMediaProvider::hasPeerFactory() const { return factory_.Peek() != nullptr; }

void OVRTCMediaProvider::UpdateFieldTrails(bool media_server_meeting) {
  if (!media_server_meeting) Factory::UpdateFieldTrials("Orvisa-BWE-AllocatorIgnoreBWE", "Enabled");
}

void OVRTCMediaProvider::SetConfigIntVar(int id, int value) { Factory::SetConfigIntVar(id, value); }
int OVRTCMediaProvider::GetConfigIntVar(int id) { return Factory::GetConfigIntVar(id); }
void OVRTCMediaProvider::SetConfigFloatVar(int id, float value) { Factory::SetConfigFloatVar(id, value); }
float OVRTCMediaProvider::GetConfigFloatVar(int id) { return Factory::GetConfigFloatVar(id); }

Peer* OVRTCMediaProvider::createPeerConnection(Json ice_servers, taurel::RTCMediaCallback* observer,
                                               std::string /*unused*/, bool rgba_frames) {
  const std::lock_guard lock(peer_creation_mutex_);
  if (Peer* existing = peer_.Peek()) return existing;
  Peer* peer = createSeparatePeerConnection(ice_servers, observer, rgba_frames).release();
  peer_.Exchange(peer);
  return peer;
}

std::unique_ptr<Peer> OVRTCMediaProvider::createSeparatePeerConnection(const Json& ice_servers,
                                                                       taurel::RTCMediaCallback* observer,
                                                                       bool rgba_frames) {
  const std::vector<taurel::IceServer> servers = IceServersIn(ice_servers);
  std::unique_ptr<Peer> peer;
  factory_.Use([&](Factory* factory) {
    peer = factory->CreatePeerConnection(servers.data(), servers.size(), observer, nullptr, rgba_frames);
  });
  return peer;
}

void OVRTCMediaProvider::releasePeerConnection() {
  // Once the slot is empty a view's owner can no longer wait for a frame in flight, so the frames stop first.
  std::unique_lock lock(viewed_tracks_mutex_);
  const std::set<void*> viewed_tracks = std::exchange(viewed_tracks_, {});
  lock.unlock();
  for (void* track : viewed_tracks) unregAllUICallbackForVideoTrack(nullptr, track, false);

  const std::unique_ptr<Peer> peer(peer_.Exchange(nullptr));
  for (auto* handle : {&local_stream_, &screen_stream_, &audio_track_, &video_track_, &screen_track_}) {
    *handle = nullptr;
  }
}

void OVRTCMediaProvider::mediaCreateOffer(taurel::RTCOfferAnswerOptionsExt options) {
  Tell(peer_, &Peer::CreateOffer, options);
}

void OVRTCMediaProvider::mediaCreateAnswer(void* /*unused*/, taurel::RTCOfferAnswerOptionsExt options) {
  Tell(peer_, &Peer::CreateAnswer, options);
}

bool OVRTCMediaProvider::mediaSetRemoteSdp(void* /*unused*/, const char* sdp,
                                           taurel::SdpDirectionType direction) {
  LOG(INFO) << "mediaSetRemoteSdp";
  return sdp && Ask(peer_, false, &Peer::SetRemoteDescription, sdp, direction);
}

int OVRTCMediaProvider::mediaSetLocalSdp(Peer* peer, const char* sdp, taurel::SdpDirectionType direction,
                                         std::function<void(bool)> completion) {
  LOG(INFO) << "mediaSetLocalSdp";
  if (!sdp) return 0;
  if (peer) return peer->SetLocalDescription(sdp, direction, std::move(completion));
  return Ask(peer_, 0, &Peer::SetLocalDescription, sdp, direction, std::move(completion));
}

int OVRTCMediaProvider::createLocDataChannel(const char* label) {
  return Ask(peer_, kEngineFailure, &Peer::CreateDataChannel, label);
}

int OVRTCMediaProvider::sendMsgWithDataChannel(const char* data, int length) {
  return Ask(peer_, kEngineFailure, &Peer::SendDataChannelMessage, data, length);
}

}  // namespace OVRTCMediaSdk
