#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>

class OVFeedClient;

enum OVToastMessageType : int {
  kToastAudioMute = 0,  ///< Also the kind of the weak-network notice.
  kToastAudioUnMute = 1,
  kToastMemberOnline = 4,
  kToastMemberOffline = 5,
  kToastNoCamera = 6,
  kToastNoCameraPermission = 7,
  kToastNoVoiceDevice = 8,
  kToastScreenShare = 9,
  kToastStopShare = 10,
  kToastWhistlingNoiseTips = 11,
  kToastAvoidHowling = 13,
};

class OVToastMessage {
 public:
  OVToastMessage(OVFeedClient* client, OVToastMessageType kind, std::string text);

  /// Null for the device notices, and once the client has been destroyed.
  OVFeedClient* GetClient() const { return client_lifetime_.expired() ? nullptr : client_; }
  OVToastMessageType ToastMessageType() const { return kind_; }
  std::string GetToastDisplayMessage() const { return text_; }

 private:
  OVFeedClient* client_;
  std::weak_ptr<const void> client_lifetime_;
  OVToastMessageType kind_;
  std::string text_;
};

/// The process's queue of short notices about a meeting. Unless it is given, a notice's text is
/// the client's name at that moment, or empty for a null client. Thread-safe.
class OVToastManager {
 public:
  static OVToastManager* GetOVToastManagerInst();

  void PushToastMessage(std::unique_ptr<OVToastMessage> message);
  /// Takes the oldest notice; null when there is none.
  std::unique_ptr<OVToastMessage> GetSinkToastMessage();

  void GenerateAudioMuteMessage(OVFeedClient* client) { PushNamed(client, kToastAudioMute); }
  void GenerateAudioUnMuteMessage(OVFeedClient* client) { PushNamed(client, kToastAudioUnMute); }
  void GenerateMemberOnlineMessage(OVFeedClient* client) { PushNamed(client, kToastMemberOnline); }
  void GenerateMemberOfflineMessage(OVFeedClient* client) { PushNamed(client, kToastMemberOffline); }
  void GenerateScreenShareMessage(OVFeedClient* client) { PushNamed(client, kToastScreenShare); }
  void GenerateStopShareMessage(OVFeedClient* client) { PushNamed(client, kToastStopShare); }
  void GenerateAvoiadHowling(OVFeedClient* client) { PushNamed(client, kToastAvoidHowling); }
  void GenerateNoCameraMessage() { PushNamed(nullptr, kToastNoCamera); }
  void GenerateNoCameraPermissionMessage() { PushNamed(nullptr, kToastNoCameraPermission); }
  void GenerateNoVoiceDeviceMessage() { PushNamed(nullptr, kToastNoVoiceDevice); }
  void GenerateMemberNewWeakMessage(OVFeedClient* client);
  void GenerateWhistlingNoiseTipsMessage(OVFeedClient* client, std::string text);

 private:
  void PushNamed(OVFeedClient* client, OVToastMessageType kind);

  std::mutex mutex_;  // Guards queue_.
  std::deque<std::unique_ptr<OVToastMessage>> queue_;
};
