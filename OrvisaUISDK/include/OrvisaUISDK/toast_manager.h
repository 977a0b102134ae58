#pragma once

#include <deque>
#include <mutex>
#include <string>

#include "OrvisaUISDK/export.h"

class OVFeedClient;

/// What a notice is about. The values are binary interface.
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

/// One short notice about a meeting. Whoever takes it from the queue deletes it.
class OVToastMessage {
 public:
  /// `client` is not owned.
  OVUISDK_API OVToastMessage(OVFeedClient* client, OVToastMessageType kind, std::string text);
  OVUISDK_API ~OVToastMessage();
  OVToastMessage(const OVToastMessage&) = delete;
  OVToastMessage& operator=(const OVToastMessage&) = delete;

  /// Null for the device notices, and once the participant has left the meeting.
  OVUISDK_API OVFeedClient* GetClient();
  OVUISDK_API OVToastMessageType ToastMessageType();
  /// The participant's name when the notice was made, or the notice's own text.
  OVUISDK_API std::string GetToastDisplayMessage();

 private:
  OVFeedClient* client_;
  OVToastMessageType kind_;
  std::string text_;
};

/// The process's queue of notices about the meeting, oldest first. The conference pushes; nothing in
/// the SDK takes, so a host that shows notices takes them from a thread of its own. Any thread may
/// call any operation. A notice about a participant carries the participant's name at that moment.
class OVToastManager {
 public:
  OVToastManager() = default;
  /// Deletes the notices that nobody took.
  OVUISDK_API ~OVToastManager();
  OVToastManager(const OVToastManager&) = delete;
  OVToastManager& operator=(const OVToastManager&) = delete;

  /// The one queue of the process.
  OVUISDK_API static OVToastManager* GetOVToastManagerInst();

  /// Takes ownership; null is ignored.
  OVUISDK_API void PushToastMessage(OVToastMessage* message);
  /// Hands the oldest notice to the caller, who deletes it; null when the queue is empty.
  OVUISDK_API OVToastMessage* GetSinkToastMessage();

  OVUISDK_API void GenerateAudioMuteMessage(OVFeedClient* client);
  OVUISDK_API void GenerateAudioUnMuteMessage(OVFeedClient* client);
  OVUISDK_API void GenerateMemberOnlineMessage(OVFeedClient* client);
  OVUISDK_API void GenerateMemberOfflineMessage(OVFeedClient* client);
  OVUISDK_API void GenerateScreenShareMessage(OVFeedClient* client);
  OVUISDK_API void GenerateStopShareMessage(OVFeedClient* client);
  OVUISDK_API void GenerateAvoiadHowling(OVFeedClient* client);
  OVUISDK_API void GenerateNoCameraMessage();
  OVUISDK_API void GenerateNoCameraPermissionMessage();
  OVUISDK_API void GenerateNoVoiceDeviceMessage();
  /// Kind `kToastAudioMute`, with a fixed text instead of the name.
  OVUISDK_API void GenerateMemberNewWeakMessage(OVFeedClient* client);
  OVUISDK_API void GenerateWhistlingNoiseTipsMessage(OVFeedClient* client, std::string text);

 private:
  void PushNamed(OVFeedClient* client, OVToastMessageType kind);

  std::mutex mutex_;  // Guards queue_.
  std::deque<OVToastMessage*> queue_;
};
