#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "ConferenceManager/client_list.h"
#include "ConferenceManager/conference_notices.h"
#include "ConferenceManager/stream_keeper.h"
#include "DeviceManager/device_switcher.h"
#include "MediaStatus/media_stats_source.h"
#include "Model/feed_client.h"
#include "Model/feed_client_service.h"
#include "SignalChannel/signal_channel_callback.h"
#include "SignalChannel/signal_channel_service.h"
#include "Utils/worker_thread.h"
#include "conference_terms/conference_codes.h"
#include "conference_terms/conference_timings.h"
#include "rtcsdk/connection_events.h"
#include "rtcsdk/media_device.h"
#include "rtcsdk/screen_capture_callback.h"
#include "rtcsdk/turn_detect.h"

class OVConferenceSignalChannel;
class OVMediaStatusService;
struct ConferenceState;

namespace OVRTCMediaSdk {
class OVRTCMediaConnection;
}
namespace OVUISDK {
class OVUISDKMeetingCallBack;
struct OVUISDKMeetingConfig;
}  // namespace OVUISDK

/// Joins and runs one meeting or call: configure it, register callbacks (OVConferenceNotices),
/// Join(), ActiveConference() once the window is up, and in the end Leave() and delete it.
///
/// Threads. The service has a thread of its own, on which all of its work happens in order: the
/// websocket, engine and timer threads only queue their events there, so they never wait for the
/// service and it may always wait for them. The operations may be called on any thread. Callbacks
/// run on the service's thread with no lock held. They may call the service, but must not delete it
/// or wait for a thread that calls it. Delete it on the thread that binds views to its clients.
///
/// The parts below it see it only through the interfaces that they declare: its feed clients,
/// the device manager, the statistics reporter and the signalling channel.
class OVConferenceService : public OVFeedClientService,
                            public OVDeviceSwitcher,
                            public OVMediaStatsSource,
                            public OVSignalChannelService,
                            public OVRTCMediaSdk::OVRTCMediaConnectionEventCallback,
                            public OVRTCMediaSdk::OVRTCMediaStreamEventCallback,
                            public OVRTCMediaSdk::OVRTCMediaLocalIceServerCallback,
                            public OVConferenceSignalChannelCallback,
                            public OVRTCMediaSdk::OVRTCScreenCaptureCallback,
                            public OVConferenceNotices {
 public:
  using Device = OVRTCMediaSdk::OVRTCMediaDevice;
  using Stream = OVRTCMediaSdk::OVRTCMediaStream;
  /// Gets the map {"client": OVFeedClient*, "event": OVClientStateEvent}.
  using StateCallback = OVSignalChannelService::StateCallback;

  /// The service has nothing to tell the host itself, so `host` may be null.
  explicit OVConferenceService(OVUISDK::OVUISDKMeetingCallBack* host, OVConferenceTimings timings = {});
  /// Leaves, deletes the clients and releases the engine. No callback runs meanwhile.
  ~OVConferenceService() override;

  // Configuration, before Join().

  /// An empty identity text keeps its earlier value. Audio-only and speaker-off are never undone.
  void UpdateConfigInfo(const OVUISDK::OVUISDKMeetingConfig& config);
  /// Takes the audio-only and mute-on-entry choices alone; also works after Join().
  void UpdateMediaOpenStatus(const OVUISDK::OVUISDKMeetingConfig& config);
  void setLogPath(const std::string& folder);
  /// Reaches the media server with the next media connection.
  void EnableBgm(bool enable);
  void RegStateCallBack(StateCallback callback);
  /// Like the other registrations, but leaves a trace in the log.
  int RegEnterRoomSuccess(std::function<void()> callback);

  // Joining and leaving. Failures arrive as the LeaveRoomWithReason notice and end nothing.

  void Join();
  /// Media starts once this has been called and the member list has arrived.
  void ActiveConference();
  /// Rebuilds the media connection, at most once until it is up again.
  void Refresh();
  /// Stops microphone, speaker and camera and keeps both connections.
  void StopMedia();
  void StopLoadingLeave();
  /// Sends the requests made before it. Once it has returned no callback runs any more.
  void Leave();
  void HangUpWithReason(OVConferenceLeaveCode code) override;
  /// Sends a request to the meeting server, again and again until it is answered.
  void RequestApi(const std::string& topic, const std::string& messageType,
                  const nlohmann::json& body) override;

  /// Set before Leave(), it keeps the service from mending its connections or reporting a kick.
  void SetLeaving(bool leaving) { leaving_ = leaving; }
  bool IsLeaving() const override { return leaving_; }
  /// A setter: a machine that is going to sleep does not refresh.
  void IsReadySleep(bool ready) { ready_to_sleep_ = ready; }
  bool IsPelmorMeeting() const { return true; }
  bool IsVideoMeeting() const { return video_meeting_; }
  std::string UserId() const;
  /// These two are empty and 0 until the meeting information has arrived.
  std::string MasterUserId() const;
  uint64_t AppointmentId() const override { return appointment_id_; }
  void SetMasterUserId(std::string id);

  /// Whether the render layers mirror one's own camera.
  std::atomic<bool> mirror{true};

  // Clients. One that has been removed stays listed: every pointer is good for the service's life.

  /// Null until the meeting information has arrived.
  OVFeedClient* OwnClient() const override { return own_client_; }
  std::vector<OVFeedClient*> Clients() const override { return clients_.All(); }
  OVFeedClient* GetClientWithUUID(const std::string& key) const override { return clients_.Find(key); }
  bool IsClientExist(const std::string& key) const override { return clients_.Find(key) != nullptr; }
  OVFeedClient* GetClientWithRoomId(const std::string& id) const;
  std::vector<OVFeedClient*> MediaOrOnlineClients() const;
  std::vector<OVFeedClient*> MemberList() const;
  /// Meeting rooms come first. Asking for those online also tells the engine their number.
  std::vector<OVFeedClient*> ParticipantWithOnline(bool online);
  int32_t ParticipantWithUnMutedNum();
  bool IsJustSelfInMeeting() const;

  /// Makes or updates the participant's client; a known one keeps the names that the host gave it.
  void AddParticipant(const OVParticipant& participant) override;
  void RemoveClient(OVFeedClient* client) override;
  void CloseClient(OVFeedClient* client) override;
  void ResetFloorChangeToDefault() override;
  void UpdateRenderViewContent(OVFeedClient* client) override;

  // The choice of the main video.

  OVFeedClient* ShareScreenLocalClient() const;
  OVFeedClient* ShareScreenRemoteClient() const;
  OVFeedClient* ShareFeed() const;
  OVFeedClient* FloorChangeClient() const;
  OVFeedClient* RoomClient() const;
  OVFeedClient* DefaultClient() const;
  /// Chooses the clicked, locked, sharing, floor-holding, room or default client, in this order.
  OVFeedClient* DisplayClientAutomatically() override;
  /// The screens arrange the videos themselves, so no client is ever on a main view of the service.
  void DisplayClientOnMain(OVFeedClient* /*client*/) {}
  OVFeedClient* MainViewClient() const override { return nullptr; }
  /// Null unlocks.
  void LockedClientFeed(OVFeedClient* client);
  void ClickedClientFeed(OVFeedClient* client);
  /// Up to four clients, one's own first. Switches their video on and that of the others off.
  std::vector<OVFeedClient*> SmallClients();
  bool IsInSmallClients(const OVFeedClient* client);

  // Media. Without a media connection these do nothing.

  void DesktopShare();
  void StopShare();
  void EnableHDVideo(OVFeedClient* client);
  /// Starts or stops receiving a remote client's video.
  void StreamVideo(OVFeedClient* client, bool on);
  void SendChatMessage(const char* text);
  void PublishSelfRenderStream(OVFeedClient* client);
  void unPublishSelfRenderStream(OVFeedClient* client);
  void MuteSpearker(bool mute);
  void NotifyCallMemberToWebrtc(bool calling);
  void UpLoadWebrtcLogToRlx(const std::string& text);
  void CallAllMembers() {}
  void MuteAllMembers() {}
  void GetMeetingInfo(const nlohmann::json& /*info*/) {}

  // Devices. Switches return at once, run in call order and end in the DeviceChange notice.

  /// All three are true until the devices are known (the DeviceInitSuccess notice).
  bool IsCameraEnable() const override;
  bool IsAudioEnable() const override;
  bool IsAudioOutEnable() const;
  void ChangeAudioInputDevice(Device* device) override;
  void ChangeAudioOutputDevice(Device* device) override;
  void ChangeAudioDeviceForPlugin() override;
  /// Only raises the ChangeVideoInput notice, whose receiver calls ChangeVideoInput().
  void ChangeVideoInputDevice(Device* device) override;
  void ChangeVideoInput(void* device);
  void ChangeVideoResolute(Device* /*device*/, int /*width*/, int /*height*/) override {}
  void SetVideoDefiniton(int definition);
  int VideoDefinition() const override { return video_definition_; }
  void DoSoundChecked(bool checked);

  // Called by the RTC SDK and the signalling channel.

  void OnConnectState(OVRTCMediaSdk::ZarvRTCConnectionEvent event, void* data) override;
  void GetMediaSessionId(const std::string& session_id) override;
  void OnDetectCompletionHandler(nlohmann::json public_addresses, nlohmann::json relays,
                                 std::string& unused) override;
  void OnStreamEventChange(Stream* stream, OVRTCMediaSdk::ZarvRTCStreamState state,
                           const char* message) override;
  void GetConferenceSignalChannelOpenState(bool open) override;
  void OnWindowsListCallback(std::vector<taurel::WindowInfo>* windows) override {
    NotifyWindowsList(windows);
  }
  void OnWindowsNotExist() override { NotifyWindowsNotExist(); }

 private:
  /// Queue a task, or wait for one, that is skipped when the meeting has been left by then.
  void Post(WorkerThread::Task task) override;
  void Run(const WorkerThread::Task& task);
  /// Also skips the task when its media connection has been replaced meanwhile.
  void PostMediaEvent(WorkerThread::Task task) override;
  WorkerThread& Worker() override { return worker_; }
  const OVConferenceTimings& Timings() const override { return timings_; }
  OVRTCMediaSdk::OVRTCMediaConnection* MediaConnection() const override { return connection_.get(); }
  bool MirrorsOwnCamera() const override { return mirror; }
  bool TakeAudioMuteOnEntry() override { return mute_audio_on_entry_.exchange(false); }
  bool TakeVideoMuteOnEntry() override { return mute_video_on_entry_.exchange(false); }

  // All that follows runs on the service's thread.

  // conference_service_join.cpp
  void OpenSignalChannel();
  void StartJoinFailedTimer();
  void StopJoinFailedTimer() { join_timer_.Stop(); }
  void JoinFailedTimeOut();
  void FailJoinStage(const std::string& stage, const char* request, const nlohmann::json& reply);
  void HandleRegisterConfigInfo(const nlohmann::json& reply) override;
  bool StartEngine();
  void HandleMeetingInfo(const nlohmann::json& reply) override;
  void HandleEnterMeeting() override;
  void HandleConnected();
  void HandleWebrtcUp();

  // conference_service_params.cpp
  void InitBizInfo();
  void InitRtcWsRegInfo();
  nlohmann::json LocalStreamParams() const;

  // conference_service_leave.cpp
  void CloseSignalChannel();
  void ReleaseMediaConnection();

  // conference_service_clients.cpp
  OVFeedClient* FindOrMakeClient(const std::string& key, const std::function<void(OVFeedClient&)>& set_up);
  void AddClient(OVFeedClient* client);
  void RemoveAllClient() { clients_.Clear(); }
  void StartClickedFeedTimer();
  void StopClickedFeedTimer() { clicked_feed_timer_.Stop(); }

  // conference_service_streams.cpp
  void CreateLocalStream(const nlohmann::json& params);
  void HandleAdd(const nlohmann::json& ids);
  void HandleSubscribe(const OVFeedClient::StreamPtr& stream);
  bool IsOlderThanOwnShare(const std::string& stream_id) const;
  /// Whether the client was a share held back; its stream is let go then.
  bool ForgetHeldBackShare(OVFeedClient& client);
  void ShowHeldBackShares();
  void SetUpRemoteShare(OVFeedClient& share, const Stream& stream);
  void HandleRemove(const std::string& stream_id);
  void HandleUnSubscribe(const std::string& stream_id);
  void DropStream(OVFeedClient& client, bool toast);
  void EndLocalShare();

  // conference_service_events.cpp
  void HandleTextEvent(OVRTCMediaSdk::ZarvRTCConnectionEvent event, const std::string& text);
  void HandDataChannelMeassage(const nlohmann::json& message);
  void HandleHangupEventWithInfo(const nlohmann::json& message, const std::string& text);
  void HandleIceFailed(nlohmann::json report);
  void HandleDataChannelClosed(nlohmann::json report);
  void HandleNetGrade(const OVRTCMediaSdk::OVNetGradeInfo& notice);
  void HandleNetWeak(const OVRTCMediaSdk::OVNetWeakInfo& notice);
  void HandleVideoForNetwork(const nlohmann::json& message, bool show);
  void HandleSignalError(nlohmann::json response);
  void HandleSignalingChannelState(nlohmann::json report);
  void HandleEventFromWebrtc(const nlohmann::json& notice);
  void CheckForNetWorkStatus();
  void CheckForMeetingStatus();
  void IceConnectionRestart();
  static void OnMediaErrorToRlx(int32_t code, int32_t detail);

  // conference_service_devices.cpp
  void ReportMissingDevices();
  void StartAudioDevices(const Device* speaker, const Device* microphone);
  void RestartAudioDevices(const Device* speaker, const Device* microphone);
  bool IsMicrophoneRunning() const override;

  const OVConferenceTimings timings_;
  WorkerThread worker_;

  // Shared between threads.
  std::atomic<bool> join_started_{false};
  std::atomic<bool> left_{false};
  std::atomic<bool> leaving_{false};
  std::atomic<bool> ready_to_sleep_{false};
  std::atomic<bool> video_meeting_{true};
  std::atomic<bool> mute_audio_on_entry_{false};
  std::atomic<bool> mute_video_on_entry_{false};
  std::atomic<bool> devices_initialised_{false};
  std::atomic<int> video_definition_{0};
  std::atomic<int> connection_number_{0};
  std::atomic<uint64_t> appointment_id_{0};
  std::atomic<OVFeedClient*> own_client_{nullptr};
  std::atomic<OVFeedClient*> locked_client_{nullptr};
  std::atomic<OVFeedClient*> clicked_client_{nullptr};
  ClientList clients_;
  StreamKeeper streams_;
  mutable std::mutex users_mutex_;  // Guards the next two.
  std::string user_id_;
  std::string master_user_id_;

  // The service's thread only.
  const std::unique_ptr<ConferenceState> state_;
  std::shared_ptr<OVConferenceSignalChannel> channel_;
  std::unique_ptr<OVRTCMediaSdk::OVRTCMediaLocalTurnDetect> probe_;
  std::unique_ptr<OVRTCMediaSdk::OVRTCMediaConnection> connection_;
  std::unique_ptr<OVMediaStatusService> media_service_;
  WorkerTimer join_timer_{worker_};
  WorkerTimer clicked_feed_timer_{worker_};
};
