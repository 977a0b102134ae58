#include <glog/logging.h>

#include "ConferenceManager/conference_state.h"
#include "MeetingHttp/rlx_logger.h"
#include "OrvisaUISDK/toast_manager.h"
#include "Utils/json_values.h"
#include "rtcsdk/media_connection.h"

using namespace OVRTCMediaSdk;
using json_values::Flag;
using json_values::Integer;
using json_values::Member;
using json_values::Text;
using nlohmann::json;

namespace {

enum HangupCause {
  kCauseEnded = 200,
  kCauseFirstSignalError = 601,
  kCauseLastSignalError = 603,
  kCauseEnteredElsewhere = 606,
  kCauseRegisterFailed = 10001,
  kCauseReconnectFailed = 10002,
};

enum EngineNotice { kNoticeRecordingProblem = 1, kNoticeHowling = 2, kNoticeRingtone = 3 };

constexpr std::pair<int, OVConferenceLeaveCode> kErrorResponses[] = {
    {404, kLeaveRefresh}, {405, kLeaveRefresh}, {431, kLeaveMediaRefused}, {432, kLeaveRoomFull}};

void LogMalformed(const char* what) { LOG(WARNING) << "malformed " << what << " dropped"; }

}  // namespace

// The data lives for this call only, so all that the handlers need is copied here.
void OVConferenceService::OnConnectState(ZarvRTCConnectionEvent event, void* data) {
  switch (event) {
    case kRTCEventConnected:
      return PostMediaEvent([this] { HandleConnected(); });
    case kRTCEventIceConnected:
      return PostMediaEvent([this] { HandleWebrtcUp(); });
    case kRTCEventStreamSubscribed:
      if (!data) return;
      return PostMediaEvent([this, kept = std::weak_ptr(streams_.Keep(static_cast<Stream*>(data)))] {
        const auto stream = kept.lock();
        streams_.Release(stream.get());
        if (stream) HandleSubscribe(stream);
      });
    case kRTCEventStreamRemoved:
    case kRTCEventStreamUnsubscribed:
      if (!data) return;
      return PostMediaEvent([this, event, id = static_cast<Stream*>(data)->getStreamId()] {
        event == kRTCEventStreamRemoved ? HandleRemove(id) : HandleUnSubscribe(id);
      });
    case kRTCEventNetGrade:
      if (!data) return;
      return PostMediaEvent([this, notice = *static_cast<OVNetGradeInfo*>(data)] { HandleNetGrade(notice); });
    case kRTCEventNetWeak:
      if (!data) return;
      return PostMediaEvent([this, notice = *static_cast<OVNetWeakInfo*>(data)] { HandleNetWeak(notice); });
    case kRTCEventSignalError:
    case kRTCEventStreamAdded:
    case kRTCEventDataChannelMessage:
    case kRTCEventHangupWithInfo:
    case kRTCEventIceFailed:
    case kRTCEventDataChannelClosed:
    case kRTCEventCloseVideo:
    case kRTCEventOpenVideo:
    case kRTCEventSignalResponseError:
    case kRTCEventSignalState:
    case kRTCEventIceGatheringStage:
    case kRTCEventWebRtcMessage:
      return PostMediaEvent([this, event, text = std::string(data ? static_cast<const char*>(data) : "")] {
        HandleTextEvent(event, text);
      });
    default:
      return;
  }
}

void OVConferenceService::HandleTextEvent(ZarvRTCConnectionEvent event, const std::string& text) {
  const json message = json_values::Parse(text);
  switch (event) {
    case kRTCEventSignalError:
      return monitor::Error({{"value", "signalError"}, {"stage", text}});
    case kRTCEventIceGatheringStage:
      if (text.empty()) return monitor::Event({{"value", "iceGatheringStage"}});
      return monitor::Event({{"value", "iceGatheringStage"}, {"stage", text}});
    case kRTCEventStreamAdded:
      return HandleAdd(message);
    case kRTCEventDataChannelMessage:
      return HandDataChannelMeassage(message);
    case kRTCEventHangupWithInfo:
      return HandleHangupEventWithInfo(message, text);
    case kRTCEventIceFailed:
      return HandleIceFailed(message);
    case kRTCEventDataChannelClosed:
      return HandleDataChannelClosed(message);
    case kRTCEventCloseVideo:
    case kRTCEventOpenVideo:
      return HandleVideoForNetwork(message, event == kRTCEventOpenVideo);
    case kRTCEventSignalResponseError:
      return HandleSignalError(message);
    case kRTCEventSignalState:
      return HandleSignalingChannelState(message);
    case kRTCEventWebRtcMessage:
      return HandleEventFromWebrtc(message);
    default:
      return;
  }
}

void OVConferenceService::GetMediaSessionId(const std::string& session_id) {
  OVRLXLogger::GetInstance()->SetSessionId(session_id);
}

void OVConferenceService::HandDataChannelMeassage(const json& message) {
  const json& content = Member(message, "content");
  if (Member(message, "type") == "chatMsg") {
    const auto source = Text(Member(content, "source"));
    const auto text = Text(Member(content, "text"));
    if (!source || !text) return LogMalformed("chat message");
    NotifyReceiveChatMsg(*source, *text);
  } else if (Member(message, "type") == "signal" && Member(content, "cmd") == "sub_video") {
    const auto main = Flag(Member(content, "main"));
    const auto small = Flag(Member(content, "small"));
    const auto screen = Flag(Member(content, "screen"));
    if (!main || !small || !screen) return LogMalformed("sub_video signal");
    if (connection_)
      connection_->VideoStreamAction(*main, *small, ShareScreenLocalClient() != nullptr, *screen);
  }
}

void OVConferenceService::HandleHangupEventWithInfo(const json& message, const std::string& text) {
  const auto cause = Integer(Member(message, "body", "causeCode"));
  if (!cause) return LogMalformed("hang-up");
  if (cause == kCauseEnded) {
    HangUpWithReason(kLeaveHungUp);
  } else if (cause == kCauseEnteredElsewhere) {
    HangUpWithReason(kLeaveEnteredElsewhere);
  } else if (cause == kCauseRegisterFailed) {
    HangUpWithReason(kLeaveMediaRegisterFailed);
  } else if (cause == kCauseReconnectFailed) {
    HangUpWithReason(kLeaveMediaReconnectFailed);
    monitor::Error(
        {{"value", "pelmorWsError"}, {"errCode", "510"}, {"errMsg", "pelmor ws reconnected failed"}});
  } else if (cause >= kCauseFirstSignalError && cause <= kCauseLastSignalError) {
    monitor::Error({{"errCode", "302"}, {"value", "signalError"}, {"errMsg", text}});
    HangUpWithReason(kLeaveRefresh);
  }
}

void OVConferenceService::HandleIceFailed(json report) {
  if (leaving_) return;
  if (state_->media.webrtc_up) return IceConnectionRestart();
  LOG(INFO) << "refresh, beacuse not enterroom success";
  if (report.is_object()) {
    report["value"] = "iceError";
    monitor::Error(std::move(report));
  }
  Refresh();
}

void OVConferenceService::HandleDataChannelClosed(json report) {
  if (leaving_) return;
  if (report.is_object()) {
    report["value"] = "signalError";
    OVRLXLogger::GetInstance()->CommitMonitor(kMonitorLevelDebug, kMonitorGroupEvent, report);
  }
  if (state_->media.webrtc_up) IceConnectionRestart();
}

void OVConferenceService::HandleNetGrade(const OVNetGradeInfo& notice) {
  if (OVFeedClient* const client = GetClientWithUUID(notice.stream_id)) client->netGrade = notice.grade;
}

void OVConferenceService::HandleNetWeak(const OVNetWeakInfo& notice) {
  OVFeedClient* const client = GetClientWithUUID(notice.stream_id);
  if (!client) return;
  if (notice.status == "DISCONNECTED") {
    client->netWeak = OVFeedClient::kNetDisconnected;
  } else {
    client->netWeak = notice.weak ? OVFeedClient::kNetWeak : OVFeedClient::kNetNormal;
  }
  monitor::Event(
      {{"networkStatus", client->ClientDispaly() + (notice.weak ? " weak net" : " weak net recovery")}});
  LOG(INFO) << "OVConferenceService HandleNetWeak status: " << notice.status;
  NotifyNetWeak(client);
}

void OVConferenceService::HandleVideoForNetwork(const json& message, bool show) {
  const auto stream_id = Text(Member(message, "body", "stream"));
  if (!stream_id) return LogMalformed("video switch");
  OVFeedClient* const client = GetClientWithUUID(*stream_id);
  if (!client) return;
  monitor::Event(
      {{"networkOperate", (show ? "receive " : "not receive ") + client->ClientDispaly() + " video"}});
  NotifyExecVideoDependNet(client, show);
}

void OVConferenceService::HandleSignalError(json response) {
  const auto code = Integer(Member(response, "responseCode"));
  if (!code) return LogMalformed("error response");
  if (std::exchange(state_->media.signal_error_handled, true)) return;
  response["value"] = "pelmorWsError";
  response["errCode"] = "323";
  monitor::Error(std::move(response));
  for (const auto& [known, leave_code] : kErrorResponses) {
    if (code == known) HangUpWithReason(leave_code);
  }
}

void OVConferenceService::HandleSignalingChannelState(json report) {
  if (leaving_) return;
  if (!report.is_object()) return LogMalformed("signalling state");
  if (report.contains("errCode")) {
    report["value"] = "PelmorWsError";
    monitor::Error(std::move(report));
  } else if (!report.contains("action")) {
    report["value"] = "PelmorWsAction";
    monitor::Event(std::move(report));
  } else if (report["action"] == "networkAction") {
    const auto open = Flag(Member(report, "isOpen"));
    if (!open) return LogMalformed("signalling state");
    state_->join.media_websocket_open = *open;
    LOG(INFO) << "wss channnel state for media:" << *open;
    report["value"] = "MediaWssClosed";
    if (!*open) monitor::Event(std::move(report));
    CheckForNetWorkStatus();
  }
}

void OVConferenceService::HandleEventFromWebrtc(const json& notice) {
  const auto type = Integer(Member(notice, "type"));
  auto* const toasts = OVToastManager::GetOVToastManagerInst();
  if (type == kNoticeRecordingProblem) {
    monitor::Error({{"value", "recording problem"}});
  } else if (type == kNoticeHowling) {
    monitor::Event({{"value", "HowlingSuppression"}});
    toasts->GenerateWhistlingNoiseTipsMessage(own_client_, "");
  } else if (type == kNoticeRingtone) {
    monitor::Event({{"value", "ringtone detected"}});
    toasts->GenerateAvoiadHowling(own_client_);
  }
}

void OVConferenceService::OnMediaErrorToRlx(int32_t code, int32_t detail) {
  monitor::Error(
      {{"value", "mediaError"}, {"errCode", std::to_string(code)}, {"errMsg", std::to_string(detail)}});
}

void OVConferenceService::GetConferenceSignalChannelOpenState(bool open) {
  Run([&] {
    state_->join.channel_open = open;
    CheckForNetWorkStatus();
    if (!open) monitor::Event({{"value", "ConferenceWssClosed"}});
  });
}

// One socket that is down says little about the network; only both together are reported.
void OVConferenceService::CheckForNetWorkStatus() {
  const bool connected = state_->join.channel_open;
  if (connected != state_->join.media_websocket_open) return;
  if (connected) {
    CheckForMeetingStatus();
  } else {
    monitor::Error({{"value", "NetworkUnAvailable"}, {"errCode", "1113"}});
  }
  NotifyNetConnectStatus(connected);
}

void OVConferenceService::CheckForMeetingStatus() {
  if (state_->media.ice_restart_pending) IceConnectionRestart();
}

void OVConferenceService::IceConnectionRestart() {
  state_->media.ice_restart_pending = !state_->join.channel_open || !state_->join.media_websocket_open;
  if (state_->media.ice_restart_pending) return;
  monitor::Action({{"value", "iceRestart"}});
  if (connection_) connection_->ConnectIceRestart();
}
