#include "OrvisaUISDK/toast_manager.h"

#include <memory>
#include <unordered_map>

#include "Model/feed_client.h"

namespace {

// A message keeps the layout that hosts allocate, so what tells whether its client is still alive
// is kept here, beside it.
class ClientLifetimes {
 public:
  static ClientLifetimes& Instance() {
    // Never destroyed: a host may delete its last message while the process exits.
    static auto* const instance = new ClientLifetimes;
    return *instance;
  }

  void Watch(const OVToastMessage* message, std::weak_ptr<const void> lifetime) {
    const std::lock_guard lock(mutex_);
    lifetimes_[message] = std::move(lifetime);
  }
  void Forget(const OVToastMessage* message) {
    const std::lock_guard lock(mutex_);
    lifetimes_.erase(message);
  }
  bool Alive(const OVToastMessage* message) {
    const std::lock_guard lock(mutex_);
    const auto found = lifetimes_.find(message);
    return found != lifetimes_.end() && !found->second.expired();
  }

 private:
  std::mutex mutex_;  // Guards lifetimes_.
  std::unordered_map<const OVToastMessage*, std::weak_ptr<const void>> lifetimes_;
};

}  // namespace

OVToastMessage::OVToastMessage(OVFeedClient* client, OVToastMessageType kind, std::string text)
    : client_(client), kind_(kind), text_(std::move(text)) {
  if (client) ClientLifetimes::Instance().Watch(this, client->lifetime());
}

OVToastMessage::~OVToastMessage() {
  if (client_) ClientLifetimes::Instance().Forget(this);
}

OVFeedClient* OVToastMessage::GetClient() {
  return client_ && ClientLifetimes::Instance().Alive(this) ? client_ : nullptr;
}

OVToastMessageType OVToastMessage::ToastMessageType() { return kind_; }

std::string OVToastMessage::GetToastDisplayMessage() { return text_; }

OVToastManager::~OVToastManager() {
  for (OVToastMessage* message : queue_) delete message;
}

OVToastManager* OVToastManager::GetOVToastManagerInst() {
  static OVToastManager instance;
  return &instance;
}

void OVToastManager::PushToastMessage(OVToastMessage* message) {
  if (!message) return;
  const std::lock_guard lock(mutex_);
  queue_.push_back(message);
}

OVToastMessage* OVToastManager::GetSinkToastMessage() {
  const std::lock_guard lock(mutex_);
  if (queue_.empty()) return nullptr;
  OVToastMessage* const message = queue_.front();
  queue_.pop_front();
  return message;
}

void OVToastManager::GenerateAudioMuteMessage(OVFeedClient* client) { PushNamed(client, kToastAudioMute); }
void OVToastManager::GenerateAudioUnMuteMessage(OVFeedClient* client) {
  PushNamed(client, kToastAudioUnMute);
}
void OVToastManager::GenerateMemberOnlineMessage(OVFeedClient* client) {
  PushNamed(client, kToastMemberOnline);
}
void OVToastManager::GenerateMemberOfflineMessage(OVFeedClient* client) {
  PushNamed(client, kToastMemberOffline);
}
void OVToastManager::GenerateScreenShareMessage(OVFeedClient* client) {
  PushNamed(client, kToastScreenShare);
}
void OVToastManager::GenerateStopShareMessage(OVFeedClient* client) { PushNamed(client, kToastStopShare); }
void OVToastManager::GenerateAvoiadHowling(OVFeedClient* client) { PushNamed(client, kToastAvoidHowling); }
void OVToastManager::GenerateNoCameraMessage() { PushNamed(nullptr, kToastNoCamera); }
void OVToastManager::GenerateNoCameraPermissionMessage() { PushNamed(nullptr, kToastNoCameraPermission); }
void OVToastManager::GenerateNoVoiceDeviceMessage() { PushNamed(nullptr, kToastNoVoiceDevice); }

void OVToastManager::GenerateMemberNewWeakMessage(OVFeedClient* client) {
  PushToastMessage(new OVToastMessage(client, kToastAudioMute, "当前网络质量不佳"));
}

void OVToastManager::GenerateWhistlingNoiseTipsMessage(OVFeedClient* client, std::string text) {
  PushToastMessage(new OVToastMessage(client, kToastWhistlingNoiseTips, std::move(text)));
}

void OVToastManager::PushNamed(OVFeedClient* client, OVToastMessageType kind) {
  PushToastMessage(new OVToastMessage(client, kind, client ? client->ClientDispaly() : ""));
}
