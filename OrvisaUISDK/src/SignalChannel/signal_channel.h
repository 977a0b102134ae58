#pragma once

#include <chrono>
#include <list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "SignalChannel/OVConferenceChannel/channel_websocket.h"
#include "SignalChannel/signal_channel_callback.h"
#include "SignalChannel/signal_channel_service.h"
#include "SignalChannel/signal_envelope.h"
#include "Utils/worker_thread.h"

class OVFeedClient;

/// The "eventId" of a notification. Those up to kEventKickMember are about one participant.
enum OVSignalEventId {
  kEventRing = 0,
  kEventOnline = 1,
  kEventOffline = 2,
  kEventAudioMute = 3,
  kEventAudioUnmute = 4,
  kEventStartTalking = 5,
  kEventStopTalking = 6,
  kEventFloorChange = 7,
  kEventVideoMute = 8,
  kEventVideoUnmute = 9,
  kEventKickMember = 10,
  kEventAddMember = 20,
  kEventDeleteMember = 21,
  kEventWssConnect = 22,
  kEventDeleteConference = 25,
};

/// The link to the meeting server: it registers, keeps alive, reconnects, resends unanswered
/// requests and applies the server's notifications to the service's clients.
///
/// It lives on the service's thread, in a shared_ptr. Only the two transport callbacks come from
/// another thread, and they do nothing but queue their work.
class OVConferenceSignalChannel : public OVConferenceChannelCallback,
                                  public std::enable_shared_from_this<OVConferenceSignalChannel> {
 public:
  OVConferenceSignalChannel(OVSignalChannelService& service, OVConferenceSignalChannelCallback& callback,
                            std::string url, OVSignalEnvelope envelope);

  void RegisterStateCallBack(OVSignalChannelService::StateCallback callback) {
    state_callback_ = std::move(callback);
  }
  void StartSignalingToOrvisa();
  /// Final. Unanswered requests are given up.
  void DisConnectToOrvisa();
  void RequestApi(const std::string& topic, const std::string& messageType, const nlohmann::json& body);
  void RequestMemberList();

  void OnConnectState(OVRTCMediaSdk::OVRTCMediaTransportState state) override;
  void OnReceiveAppMessage(nlohmann::json message) override;

 private:
  using json = nlohmann::json;

  struct RequestMsg {
    std::chrono::steady_clock::time_point sent;
    json message;
  };

  void Post(WorkerThread::Task task);

  // signal_channel.cpp
  void HandleTransportState(OVRTCMediaSdk::OVRTCMediaTransportState state);
  void RegisterConfigAfterOpen();
  void HandleRegistered();
  void Reconnect(bool after_failure);
  void StartHeartBeat();
  void HeartBeat();
  void StartChannelCheckTimer();
  void CheckChannelState();
  void StartCheckRequestTimer();
  void CheckRequest(std::chrono::milliseconds unanswered_for);
  void SendMsgInternal(RequestMsg& request);
  void RemoveSendMessageFromCacheWithId(const std::string& request_id);

  // signal_channel_reader.cpp
  void ReadMessage(const json& message);
  void HandleResponseMessage(const json& answer);
  void HandleOrvisaSignalingMessage(const json& body);
  void HandleMemberMessage(int64_t event, const json& body, OVFeedClient& client);
  void HandleRingMessage(const json& body, OVFeedClient& client);
  void HandleOnlineMessage(const json& body, OVFeedClient& client);
  void HandleOfflineMessage(const json& body, OVFeedClient& client);
  void HandleAudioMuteMessage(const json& body, OVFeedClient& client);
  void HandleAudioUnmuteMessage(const json& body, OVFeedClient& client);
  void HandleStartTalkingMessage(const json& body, OVFeedClient& client);
  void HandleStopTalkingMessage(const json& body, OVFeedClient& client);
  void HandleFloorChangeMessage(const json& body, OVFeedClient& client);
  void HandleVideoMute(const json& body, OVFeedClient& client);
  void HandleVideoUnMute(const json& body, OVFeedClient& client);
  void HandleKickMemberMessage(const json& body, OVFeedClient& client);
  void HandleAddmemberMessage(const json& body);
  void HandleDelmemberMessage(const json& body);
  void HandleWssConnectMessage(const json& body);
  void HandleDelConferenceMessage();
  void CheckExtensionAndCellphoneOnlineStatus();
  void NotifyStateCallBack(OVFeedClient& client, OVClientStateEvent event);

  OVSignalChannelService& service_;
  OVConferenceSignalChannelCallback& callback_;
  const OVSignalEnvelope envelope_;
  OVSignalChannelService::StateCallback state_callback_;
  bool first_registration_pending_ = true;
  bool registered_ = false;           // On the present connection.
  std::list<RequestMsg> unanswered_;  // In the order made.
  WorkerTimer heartbeat_timer_;
  WorkerTimer reconnect_timer_;
  WorkerTimer channel_check_timer_;
  WorkerTimer resend_timer_;
  OVConferenceChannelWebsocket transport_;  // Last, so that its thread ends first.
};
