#include "MessageNotification/toast_manager.h"

#include "Model/feed_client.h"

OVToastMessage::OVToastMessage(OVFeedClient* client, OVToastMessageType kind, std::string text)
    : client_(client), kind_(kind), text_(std::move(text)) {
  if (client) client_lifetime_ = client->lifetime();
}

OVToastManager* OVToastManager::GetOVToastManagerInst() {
  static OVToastManager instance;
  return &instance;
}

void OVToastManager::PushToastMessage(std::unique_ptr<OVToastMessage> message) {
  const std::lock_guard lock(mutex_);
  if (message) queue_.push_back(std::move(message));
}

std::unique_ptr<OVToastMessage> OVToastManager::GetSinkToastMessage() {
  const std::lock_guard lock(mutex_);
  if (queue_.empty()) return nullptr;
  auto message = std::move(queue_.front());
  queue_.pop_front();
  return message;
}

void OVToastManager::GenerateMemberNewWeakMessage(OVFeedClient* client) {
  PushToastMessage(std::make_unique<OVToastMessage>(client, kToastAudioMute, "当前网络质量不佳"));
}

void OVToastManager::GenerateWhistlingNoiseTipsMessage(OVFeedClient* client, std::string text) {
  PushToastMessage(std::make_unique<OVToastMessage>(client, kToastWhistlingNoiseTips, std::move(text)));
}

void OVToastManager::PushNamed(OVFeedClient* client, OVToastMessageType kind) {
  PushToastMessage(std::make_unique<OVToastMessage>(client, kind, client ? client->ClientDispaly() : ""));
}
