#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "Model/feed_client_service.h"
#include "Model/participant.h"

namespace OVRTCMediaSdk {
class OVRTCMediaStream;
class OVRTCRenderView;
}  // namespace OVRTCMediaSdk

/// One feed of a meeting: a participant, an invited member who has not joined, or a screen share.
///
/// The GUI thread and the conference service's thread both use a client. Operations and atomic
/// fields are safe on either; the comments on the plain fields say who may touch them.
class OVFeedClient {
 public:
  using StreamPtr = std::shared_ptr<OVRTCMediaSdk::OVRTCMediaStream>;

  enum NetState : int32_t { kNetNormal = 1, kNetWeak = 2, kNetDisconnected = 3 };
  enum PinState : int32_t { kPinNone = 0, kPinForEveryone = 1, kPinWatchedLocally = 2 };
  /// Positions in memberValues: seconds and milliseconds since the epoch.
  enum MemberValue { kCallDeadlineSeconds = 1, kApplyTimeMs = 2 };
  static constexpr int32_t kBestNetGrade = 5;
  static constexpr char kSharePrefix[] = "screen-";

  OVFeedClient() = default;
  ~OVFeedClient();
  OVFeedClient(const OVFeedClient&) = delete;
  OVFeedClient& operator=(const OVFeedClient&) = delete;

  // Set by the creator before anyone else sees the client, and never changed.
  std::string key;
  uint64_t appointmentId = 0;
  OVFeedClientService* service = nullptr;

  // From the host's member list. GUI thread only.
  std::string memberUserId;
  std::string avatar;
  std::string acceptStatus;
  std::array<int64_t, 5> memberValues{};

  // ResetStatus() returns these to their initial values.
  std::atomic<bool> local{false};
  std::atomic<bool> isHost{false};
  std::atomic<bool> floorChange{false};
  std::atomic<bool> locked{false};
  std::atomic<bool> streamVideo{false};  ///< This feed's video has been asked for.
  std::atomic<bool> audioMuted{false};
  std::atomic<bool> videoMuted{false};
  std::atomic<bool> allowCallOthers{true};
  std::atomic<bool> noTalk{false};
  std::atomic<bool> needApplyTalk{false};
  std::atomic<bool> b_close_stream_{true};          ///< Not on the current page of the video grid.
  std::atomic<bool> networkVideo{true};             ///< False while the network is too weak for video.
  std::atomic<OVFeedClient*> shareClient{nullptr};  ///< This participant's share, while it lasts.
  std::atomic<int32_t> netGrade{kBestNetGrade};
  std::atomic<int32_t> netWeak{kNetNormal};
  std::atomic<int32_t> pinState{kPinNone};
  std::atomic<int32_t> inputLevel{0};  ///< The microphone's peak, 0 to 32767.
  std::atomic<int64_t> lastPacketsSent{0};

  void ResetStatus();

  /// A copy of the record.
  OVParticipant participant() const;
  OVCallState callState() const;
  /// Changes the record under its lock: `change` must not call the client.
  void UpdateParticipant(const std::function<void(OVParticipant&)>& change);
  using NameField = std::string OVParticipantNames::*;
  /// Names from the host's member list, which the server's later records leave as they are. An empty one
  /// leaves its field to the server's next record.
  void SetHostNames(std::initializer_list<std::pair<NameField, std::string>> names);
  /// Takes the server's record whole, except for the names that the host has set.
  void TakeServerRecord(const OVParticipant& record);

  /// The title of a remote share.
  std::string name() const;
  void SetName(std::string name);
  /// "main" or "screen" for the local feeds.
  std::string kind() const;
  void SetKind(std::string kind);
  void SetEmployeeId(std::string employeeId);

  bool isMeetingRoom() const;
  bool isHardwareRoom() const;
  bool isExtensionAndCellphoneOnline() const;
  bool isCalling() const;
  bool isSpeaking() const;
  bool isShareScreen() const;
  bool isOnline() const;
  /// The key; for a share, the key of the member who shares.
  std::string participantUUID() const;
  std::string ClientDispaly() const;
  std::string GetTranslationName() const;
  std::string ClientEmployeeId() const;

  bool isAudioEnabled() const;
  bool isVideoEnabled() const;
  bool hasLocalAudioDevice() const;
  bool hasLocalVideoDevice() const;
  bool hasRTCMedia() const;
  bool hasVideo() const;
  std::string AudioTrackId() const;
  std::string VideoTrackId() const;

  /// Null without a stream. Do not keep it: a stream must not outlive its connection.
  StreamPtr GetMediaStream() const;
  /// Releases the stream held before and moves the views over to the new one. One's own
  /// camera stream also takes over the client's mutes.
  void SetMediaStream(StreamPtr stream);
  void DestoryMediaStream();

  /// The view gets the frames of the present stream and of every later one, until it is stopped.
  void PlayWithView(OVRTCMediaSdk::OVRTCRenderView* view, bool flag);
  /// No frame reaches the view once this has returned.
  void StopPlayWithView(OVRTCMediaSdk::OVRTCRenderView* view);
  /// Expires with the client; for holders of a plain pointer that may outlive it.
  std::weak_ptr<const void> lifetime() const { return lifetime_; }

  /// With `notify` the meeting server is asked for the change; without, its state is mirrored.
  void muteAudio(bool mute, bool notify);
  void muteVideo(bool mute, bool notify);

  void makeConferenceCall();
  void hangupConferenceCall();
  void hangupMcuConferenceCall();
  void robRoom();
  void close() {}
  void MeetingRoomCallError(const std::string& /*text*/) {}

 private:
  void SetRinging(int32_t ringing);
  void AnnounceMute(const char* messageType, bool mute, const char* action);
  void Request(const char* messageType, nlohmann::json body) const;

  mutable std::mutex record_mutex_;  // Guards the next five; nothing is called under it.
  OVParticipant participant_;
  uint8_t host_names_ = 0;  ///< A bit for each name that the host has set.
  std::string name_;
  std::string kind_;
  std::string employee_id_;

  mutable std::mutex stream_mutex_;  // Guards the next two and serialises calls to the stream.
  StreamPtr stream_;
  std::map<OVRTCMediaSdk::OVRTCRenderView*, bool> views_;

  const std::shared_ptr<const void> lifetime_ = std::make_shared<char>();
};
