/*
 * Prepares the JSON parameters of a meeting from the host's settings and the meeting_info of the
 * present join. InitBizInfo and InitRtcWsRegInfo store theirs in state_, while LocalStreamParams
 * returns a new object for the user's own stream. InitBizInfo also sets up the cloud logger and
 * loads the beautifier preference, so it has to run before LocalStreamParams for that preference
 * to count.
 */
#include "ConferenceManager/conference_state.h"
#include "DeviceManager/device_manager.h"
#include "MeetingHttp/rlx_logger.h"
#include "Utils/json_values.h"
#include "Utils/user_config.h"
#include "rtcsdk/uuid.h"

using json_values::Member;
using nlohmann::json;

void OVConferenceService::InitBizInfo() {
  auto& settings = state_->settings;
  const json& info = state_->join.meeting_info;
  const json& display_name = Member(info, "memberInfo", "displayName");
  // update merges by key: entries of biz_info under other names stay, and those named here are
  // overwritten.
  state_->biz_info.update(json{
      {"bizType", "conference"},
      {"room", Member(info, "roomid")},
      {"ptype", "mux-pubsub"},
      {"mtype", "main"},
      {"joinReason", "normalPublisherStreamJoin"},
      {"recvVideoDefault", false},
      {"display", display_name},
      {"empId", Member(info, "memberInfo", "empId")},
      {"participant", settings.member_uuid},
      {"clientAppId", settings.client_appid},
      {"traceId", settings.trace_id},
      {"mediaSid", GenerateSdkUUid::GetInstance()->GetUUid()},
      {"gzipSdp", true},
      {"turnIp", "10.0.0.1"},  // The request must hold one; nothing connects to it.
  });

  // Needs a displayName that is a string, as get throws on any other JSON type.
  OVRLXLogger::GetInstance()->InitRLXLoggerWithParam(
      state_->track_url, settings.meeting_uuid, std::to_string(AppointmentId()), settings.member_uuid,
      UserId(), display_name.get<std::string>(), "pelmormeeting", settings.trace_id, settings.client_appid,
      settings.log_extra_param);

  settings.beautifier = UserConfig::getInstance()->GetUserPerferenceValue("beautifier");
  monitor::Action({{"value", "beautyAction"},
                   {"status", settings.beautifier ? "open" : "close"},
                   {"stage", "entermeeting"}});
}

void OVConferenceService::InitRtcWsRegInfo() {
  const auto& settings = state_->settings;
  const json& info = state_->join.meeting_info;
  // Assigned as a whole, so the socks5Info of an earlier join does not linger when there is no
  // proxy now.
  state_->rtc_ws_reg_info = {
      {"rtcserverWsUrl", Member(info, "rtcserverWsUrl")},
      {"shouldRegisterBack", true},
      {"regInfo",
       {{"appointmentId", AppointmentId()},
        {"zone", Member(info, "rtcZone")},
        {"memberUuid", settings.member_uuid},
        {"token", settings.meeting_token}}},
      {"use_socks5", !settings.socks5_info.empty()},
  };
  if (!settings.socks5_info.empty()) state_->rtc_ws_reg_info["socks5Info"] = settings.socks5_info;
}

json OVConferenceService::LocalStreamParams() const {
  // May be null; both enable flags then come out false.
  const OVFeedClient* const own = own_client_;
  json params = {{"audio", true},
                 {"local", true},
                 {"enableAudio", own && !own->audioMuted},
                 {"id", state_->settings.member_uuid},
                 {"mtype", "main"}};
  const Device* const camera = OVDeviceManager::getInstance()->GetCurrentVideoInput();
  // Without a camera, or outside a video meeting, the video entries are left out altogether. A
  // user with a camera who has muted it gets video true and enableVideo false.
  if (video_meeting_ && camera) {
    params.update(json{{"video", true},
                       {"cameraId", camera->id},
                       {"enableVideo", own && !own->videoMuted},
                       {"enableBeautifier", state_->settings.beautifier},
                       {"beauty_support", true}});
  }
  return params;
}
