#include <glog/logging.h>

#include <QString>

#include "ConferenceManager/client_config.h"
#include "ConferenceManager/conference_state.h"
#include "DeviceManager/device_manager.h"
#include "MediaStatus/media_status_service.h"
#include "MediaStatus/meeting_enrollment.h"
#include "MeetingHttp/rlx_logger.h"
#include "OrvisaUISDK/global_data.h"
#include "SignalChannel/signal_channel.h"
#include "Utils/json_values.h"
#include "Utils/sdk_constants.h"
#include "rtcsdk/engine_relays.h"
#include "rtcsdk/media_connection.h"
#include "rtcsdk/media_provider.h"
#include "rtcsdk/media_setting.h"

using json_values::Member;
using json_values::Text;
using nlohmann::json;
using OVRTCMediaSdk::OVRTCMediaProvider;

namespace {

constexpr char kSignalPath[] = "/nimbrameeting/websocket/channelwithauth";
constexpr size_t kMostProbeResults = 3;

bool Succeeded(const json& reply) { return Member(reply, "responseCode") == 200; }

/// Nothing when a text is missing; empty, which turns monitoring off, when there is no endpoint.
std::optional<std::string> TrackUrl(const json& info) {
  const auto endpoint = Text(Member(info, "logServiceEndpoint"));
  const auto logstore = Text(Member(info, "logstore"));
  const auto project = Text(Member(info, "project"));
  if (!endpoint || !logstore || !project) return std::nullopt;
  if (endpoint->empty()) return "";
  return "https://" + *project + "." + *endpoint + "/logstores/" + *logstore + "/track?";
}

void AddProbeResults(json& detection, const char* key, json list) {
  if (!list.is_array()) return;
  if (list.size() > kMostProbeResults) list.erase(list.begin() + kMostProbeResults, list.end());
  detection[key] = std::move(list);
}

}  // namespace

void OVConferenceService::Join() {
  join_started_ = true;
  left_ = false;
  Post([this] {
    // Joining again starts from nothing.
    CloseSignalChannel();
    probe_.reset();
    ReleaseMediaConnection();
    state_->join = {};

    StartJoinStage(PROGRESS_START_JOIN_MEETING);
    const auto& settings = state_->settings;
    for (const std::string& needed : {settings.client_appid, settings.meeting_uuid, settings.member_uuid,
                                      settings.meeting_token, settings.meeting_domain, UserId()}) {
      if (needed.empty()) return HangUpWithReason(kLeaveInitFailed);
    }
    OpenSignalChannel();
    StartJoinFailedTimer();
    LOG(INFO) << "OVConferenceService::Join meeting_uuid:" << settings.meeting_uuid;
  });
}

void OVConferenceService::OpenSignalChannel() {
  const auto& settings = state_->settings;
  channel_ = std::make_shared<OVConferenceSignalChannel>(
      *this, *this, "wss://" + settings.meeting_domain + kSignalPath,
      OVSignalEnvelope{settings.member_uuid, settings.meeting_token, settings.trace_id});
  channel_->RegisterStateCallBack(state_->state_callback);
  channel_->StartSignalingToOrvisa();
}

void OVConferenceService::StartJoinFailedTimer() {
  join_timer_.StartOnce(timings_.join, [this] { JoinFailedTimeOut(); });
}

void OVConferenceService::JoinFailedTimeOut() {
  if (left_ || state_->join.entered_room) return;
  LOG(INFO) << "OVUISDKErrorCodeJoinMeetingTimeout";
  monitor::Error({{"errCode", "1112"}, {"value", "enterRoomFailed"}});
  HangUpWithReason(kLeaveJoinTimeout);
}

void OVConferenceService::FailJoinStage(const std::string& stage, const char* request, const json& reply) {
  const std::string message = Succeeded(reply) ? "" : Text(Member(reply, "responseMsg")).value_or("");
  LOG(WARNING) << "OVConferenceService::" << request
               << (Succeeded(reply) ? " reply is malformed" : " was refused");
  monitor::Error({{"value", "apiError"}, {"errMsg", message}, {"url", request}});
  EndJoinStage(stage, false);
  OVMeetingEnrollment::GetInstance()->CheckAndPrintJoinProcess();
  NotifyLeaveRoomWithReason(kLeaveServiceUnavailable, message);
}

void OVConferenceService::HandleRegisterConfigInfo(const json& reply) {
  const json& body = Member(reply, "body");
  const auto track_url = TrackUrl(Member(body, "rlxInfo"));
  if (!Succeeded(reply) || !track_url || !body.contains("clientConfig") || !body.contains("iceserverList")) {
    return FailJoinStage(PROGRESS_REGISTER_CONFIGS, "register_getconfig", reply);
  }
  EndJoinStage(PROGRESS_REGISTER_CONFIGS, true);
  state_->track_url = *track_url;
  ApplyClientConfig(body["clientConfig"]);

  if (StartEngine() && !left_) {
    StartJoinStage(PROGRESS_ICE_SERVER_LOCAL_TURN_DETECT);
    probe_ = std::make_unique<OVRTCMediaSdk::OVRTCMediaLocalTurnDetect>();
    probe_->DetectLocalIceServer(body["iceserverList"], this);
  }
  devices_initialised_ = true;
  if (!left_) NotifyDeviceInitSuccess();
}

/// False when the join cannot go on.
bool OVConferenceService::StartEngine() {
  auto* const errors = OVRTCMediaSdk::OVRTCCommonMediaErrorCollector::GetInstance();
  errors->InitMediaErrorCollectorCallback(&OnMediaErrorToRlx);
  errors->StartUpLoadMediaError();

  auto* const provider = OVRTCMediaProvider::getInstance();
  state_->has_peer_factory =
      provider->createPeerFactory(QString::fromLocal8Bit(state_->settings.log_folder.c_str()).toStdString());
  if (state_->has_peer_factory) return true;

  const int64_t code = provider->getFactoryDetailCode();
  const bool denied = code == OVRTCMediaProvider::kDetailAccessDenied;
  monitor::Error(
      {{"errCode", std::to_string(code)}, {"value", denied ? "access mic is denied" : "initDeviceError"}});
  // An engine may be usable despite an error. Without one the join would succeed and carry nothing.
  if (!denied && provider->hasPeerFactory()) return true;
  HangUpWithReason(denied ? kLeaveNoDevice : kLeaveInitFailed);
  return false;
}

void OVConferenceService::OnDetectCompletionHandler(json public_addresses, json relays,
                                                    std::string& /*unused*/) {
  json result = json::object();
  AddProbeResults(result, "publicIp", std::move(public_addresses));
  AddProbeResults(result, "iceRtt", std::move(relays));
  Post([this, detection = json{{"iceDetection", result}}] {
    LOG(INFO) << "iceDetection:" << detection.dump(4, ' ', false, json::error_handler_t::replace);
    if (channel_) {
      channel_->RequestApi(OVSDKApiChannelTopicContronl, "meetinginfo",
                           {{"iceServers", detection},
                            {"meetingUuid", state_->settings.meeting_uuid},
                            {"userId", UserId()},
                            {"memberUuid", state_->settings.member_uuid}});
    }
    EndJoinStage(PROGRESS_ICE_SERVER_LOCAL_TURN_DETECT, true);
  });
}

void OVConferenceService::HandleMeetingInfo(const json& reply) {
  const json& data = Member(reply, "data");
  const auto master = Text(Member(data, "masterUserId"));
  const auto appointment = json_values::Integer(Member(data, "appointmentId"));
  OVParticipant self;
  if (!Succeeded(reply) || !master || !appointment ||
      !Member(data, "memberInfo", "displayName").is_string() ||
      !ParseData::ParseJsonToParticipant(data["memberInfo"], self)) {
    return FailJoinStage(PROGRESS_MEETING_INFO, "meetingInfo", reply);
  }
  EndJoinStage(PROGRESS_MEETING_INFO, true);
  SetMasterUserId(*master);
  appointment_id_ = static_cast<uint64_t>(*appointment);
  state_->join.meeting_info = data;
  LOG(INFO) << "iceServer from getMeetingInfo:" << json_values::DumpForLog(Member(data, "iceServers"));
  OVRTCMediaSetting::GetInstance()->SetDefaultsForBitrateIgnoreBwe(!IsPelmorMeeting());
  OVRTCMediaProvider::getInstance()->UpdateFieldTrails(IsPelmorMeeting());

  AddParticipant(self);
  StartJoinStage(PROGRESS_MEMBER_LIST);
  if (channel_) channel_->RequestMemberList();
}

void OVConferenceService::ActiveConference() {
  Post([this, painter_mode = GlobalData::RENDERMODE == 1] {
    state_->painter_mode = painter_mode;
    const bool was_ready = std::exchange(state_->ui_ready, true);
    if (!state_->join.enter_requested) return;
    if (!was_ready) StartJoinFailedTimer();
    HandleEnterMeeting();
  });
}

void OVConferenceService::HandleEnterMeeting() {
  if (left_ || state_->join.meeting_info.is_null() || connection_) return;
  state_->join.enter_requested = true;
  // The user may look at the pre-join dialog, or let a call ring, for longer than a join may take.
  if (!state_->ui_ready) return StopJoinFailedTimer();

  InitBizInfo();
  InitRtcWsRegInfo();
  OVDeviceManager::getInstance()->InitWithConferenceManager(this);
  ReportMissingDevices();
  state_->biz_info["subBizType"] = "video";

  StartJoinStage(PROCESS_CONNECT_WS);
  const json params = {{"rtcWsRegInfo", state_->rtc_ws_reg_info},
                       {"bizInfo", state_->biz_info},
                       {"iceServices", Member(state_->join.meeting_info, "iceServers")}};
  connection_ = std::make_unique<OVRTCMediaSdk::OVRTCMediaConnection>(
      params, OVRTCMediaSdk::kConnectionModeCreate, /*rewrite_application_profile=*/true,
      /*simulcast=*/video_meeting_, /*transport=*/nullptr, /*rgba_frames=*/state_->painter_mode);
  connection_->connect(this);
  if (state_->settings.aec_dump) connection_->startAECDump("webrtc-audio.aecdump");
}

void OVConferenceService::HandleConnected() {
  if (!connection_ || std::exchange(state_->media.local_stream_made, true)) return;
  StopJoinFailedTimer();
  state_->join.entered_room = true;
  LOG(INFO) << "enter room success";
  probe_.reset();

  const auto* const devices = OVDeviceManager::getInstance();
  StartAudioDevices(devices->GetCurrentAudioOutput(), devices->GetCurrentAudioInput());
  for (const Device* device :
       {devices->GetCurrentAudioOutput(), devices->GetCurrentAudioInput(), devices->GetCurrentVideoInput()}) {
    if (device) monitor::Action({{"value", "deviceSelected"}, {"device", device->ToString()}});
  }
  if (!state_->settings.speaker_enabled) NotifySpeakMute();
  connection_->createDataChannel("PelmorDataChannel");

  // The server hears of these mutes with the online event, which may come before or after this.
  if (OVFeedClient* const own = own_client_) {
    if (mute_audio_on_entry_) own->muteAudio(true, false);
    if (mute_video_on_entry_) own->muteVideo(true, false);
  }
  const json params = LocalStreamParams();
  CreateLocalStream(params);
  monitor::Event({{"type", params.contains("video") ? "video" : "audio"}, {"value", "publishStream"}});
  if (!left_) NotifyEnterRoomSuccess();
}

void OVConferenceService::HandleWebrtcUp() {
  if (state_->media.webrtc_up) return;
  DisplayClientAutomatically();
  state_->media.webrtc_up = true;
  state_->join.refresh_done = false;
  monitor::Action({{"value", "enterRoom"}});
  media_service_->StartUpdateMediaStats();
}
