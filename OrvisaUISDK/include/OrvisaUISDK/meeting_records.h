#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvisaUISDK/export.h"

/// The records that the host and the SDK exchange. Texts are UTF-8. The SDK copies what it is
/// given, so a record may be discarded as soon as the call returns.
///
/// Field order, and which special members the library defines, are binary interface. A field named
/// after its position and left without a remark belongs to the host: the SDK never reads it, and it
/// must keep its place.
namespace OVUISDK {

/// Texts and switches of the window of one meeting or call.
struct OVUISDKGuiConfig {
  std::string app_logo;  ///< Image path.
  std::string app_window_text;
  std::string banner_logo;  ///< Image path.
  std::string meeting_topic;
  std::string meeting_time;
  std::string meeting_code;  ///< `UpdateMeetingConfig` applies only when it names this code.
  std::string meeting_url;
  std::string gui_text_8;
  std::string gui_text_9;
  std::string gui_text_10;
  std::string gui_text_11;
  bool gui_flag_12 = false;
  std::string gui_text_13;
  int32_t gui_number_14 = 0;
  int32_t gui_number_15 = 0;
  bool has_qapplication = false;  ///< Only logged.
  bool gui_flag_17 = false;
  bool gui_flag_18 = true;
  bool b_start_from_group_chat = true;
  bool gui_flag_20 = true;

  OVUISDKGuiConfig() = default;
  OVUISDK_API OVUISDKGuiConfig(const OVUISDKGuiConfig& other);
  OVUISDKGuiConfig& operator=(const OVUISDKGuiConfig& other) = default;
  OVUISDK_API ~OVUISDKGuiConfig();
};

/// One entry of the meeting window's application list.
struct ThirdAppInfo {
  std::string icon;       ///< A reference that the host resolves in `OnGetThirdAppsImage`.
  std::string icon_path;  ///< Filled in through `UpdateThirdAppImage`.
  std::string name;
  std::string app_url;

  ThirdAppInfo() = default;
  ThirdAppInfo(const ThirdAppInfo& other) = default;
  ThirdAppInfo& operator=(const ThirdAppInfo& other) = default;
  OVUISDK_API ~ThirdAppInfo();
};

/// Identity, credentials and rules of one meeting or call.
struct OVUISDKMeetingConfig {
  std::string client_appid;
  std::string rlx_info;  ///< Settings of the cloud log service.
  std::string meeting_uuid;
  std::string meeting_id;  ///< Handed back with the call-all and apply-to-speak callbacks.
  std::string meeting_text_5;
  std::string member_uuid;  ///< The local member's id within the meeting.
  std::string meeting_token;
  std::string meeting_domain;  ///< Host name, and port, of the signalling service.
  std::string user_id;
  std::string meeting_text_10;
  std::string host_user_id;  ///< The local user chairs the meeting when this equals `user_id`.
  std::string host_name;
  std::string org_name;
  int64_t live_num = 0;  ///< Viewers of the live broadcast.
  bool audio_only = false;
  bool mute_audio = false;  ///< Join with the microphone off.
  bool speaker_enabled = true;
  bool mute_video = false;  ///< Join with the camera off.
  bool meeting_flag_19 = true;

  // `UpdateHostConfig` takes the fields from here to `video_definition_`.
  bool all_member_speech = false;  ///< Speaker layout for everyone.
  bool all_no_talk = false;        ///< Everyone is muted.
  bool need_apply_talk = false;
  bool new_member_no_voice = false;
  bool allow_invite_others = false;
  bool allow_call_others = false;
  bool meeting_to_live = false;
  bool enable_meeting_to_live = false;
  bool meeting_record = false;
  bool enable_meeting_record = false;
  bool all_member_microphone = false;
  bool all_member_camera = false;
  bool lock_member = false;  ///< `lock_user_id` is pinned as the main video.
  std::string lock_user_id;
  int32_t open_camera_time_ = 15;  ///< Seconds a member has to answer a request for the camera.
  int32_t video_definition_ = 0;

  bool meeting_flag_36 = true;
  bool meeting_flag_37 = false;
  std::vector<ThirdAppInfo> third_apps;
  std::string log_extra_param;  ///< JSON object of fields added to every monitoring record.
  std::string meeting_text_40;
  std::string socks5_info;  ///< Accepted, but no connection uses a proxy.

  OVUISDKMeetingConfig() = default;
  OVUISDK_API OVUISDKMeetingConfig(const OVUISDKMeetingConfig& other);
  OVUISDKMeetingConfig& operator=(const OVUISDKMeetingConfig& other) = default;
  OVUISDK_API ~OVUISDKMeetingConfig();
  OVUISDK_API OVUISDKMeetingConfig& operator=(OVUISDKMeetingConfig&& other);
};

/// One member as the host lists it.
struct OVUISDKMeetingMember {
  std::string user_id;
  std::string display_name;
  std::string avatar;
  std::string accept_status;  ///< "enter", "online", "leave", "notAnswer" or "calling".
  std::string info;           ///< The line under the name.
  std::string member_uuid;    ///< Matched with the participants without regard to case.
  int64_t member_number_7 = 0;
  int32_t member_number_8 = 0;
  int64_t member_number_9 = 0;
  int64_t call_deadline = 0;  ///< Seconds since 1970 at which a call counts as unanswered.
  int64_t apply_time = 0;     ///< Milliseconds since 1970 of the application to speak.
  int64_t member_number_12 = 0;
  int64_t member_number_13 = 0;

  OVUISDKMeetingMember() = default;
  OVUISDKMeetingMember(const OVUISDKMeetingMember& other) = default;
  OVUISDKMeetingMember& operator=(const OVUISDKMeetingMember& other) = default;
  OVUISDK_API ~OVUISDKMeetingMember();
};

/// The dialog shown before a meeting starts.
struct OVUISDKPrepareDlgParam {
  int32_t prepare_dialog_type = 0;  ///< 2 is an invitation, anything else the ordinary dialog.
  std::string inviter_name;
  std::string meeting_code;
  std::string avatar_image_path;
  std::string cId;  ///< Conversation id.
  bool isVideoConference = false;
  bool prepare_flag_7 = false;
  std::string start_title;
  std::string prepare_text_9;
  bool prepare_flag_10 = false;
  std::string user_id;
  /// Types 1 and 2 join behind the dialog when the next five texts are all given; other types ask
  /// the host with `OnPrepareCreateRequest`.
  bool pre_create = false;
  std::string meeting_uuid;
  std::string client_appid;
  std::string meeting_token;
  std::string member_uuid;
  std::string meeting_domain;
  std::string prepare_text_18;  ///< Becomes `socks5_info`.

  OVUISDKPrepareDlgParam() = default;
  OVUISDK_API OVUISDKPrepareDlgParam(const OVUISDKPrepareDlgParam& other);
  OVUISDKPrepareDlgParam& operator=(const OVUISDKPrepareDlgParam& other) = default;
  OVUISDK_API ~OVUISDKPrepareDlgParam();
};

/// The ringing screen of a one-to-one call.
struct OVUISDKVoipDlgParam {
  int32_t type = 0;  ///< 1 is an incoming call, anything else an outgoing one.
  std::string voip_text_2;
  std::string meeting_code;
  std::string peer_name;
  std::string peer_id;
  std::string avatar_image_path;  ///< The peer's.
  std::string peer_info;
  std::string self_name;
  std::string self_id;
  std::string self_avatar;
  std::string self_info;
  bool isVideo = false;
  bool join_directly = false;  ///< Join while ringing, when the next five texts are all given.
  std::string meeting_uuid;
  std::string client_appid;
  std::string meeting_token;
  std::string member_uuid;
  std::string meeting_domain;
  std::string voip_text_19;
  bool voip_flag_20 = false;
  std::string voip_text_21;  ///< Becomes `socks5_info`.

  OVUISDKVoipDlgParam() = default;
  OVUISDK_API OVUISDKVoipDlgParam(const OVUISDKVoipDlgParam& other);
  OVUISDKVoipDlgParam& operator=(const OVUISDKVoipDlgParam& other) = default;
  OVUISDK_API ~OVUISDKVoipDlgParam();
};

/// The last call that timed out, which the user wants to place again.
struct OVUISDKVoipRecallInfo {
  std::string self_id;
  std::string peer_id;
  bool isVideo = false;
  std::string recall_text_4;  ///< Always empty.
};

/// One live broadcast.
struct OVUISDKLiveDetail {
  std::string live_text_1;  ///< Handed back by `OnJoinLive` and `OnLeaveLive`.
  std::string live_text_2;  ///< Likewise.
  int64_t live_num = 0;     ///< Viewers.
  std::string live_topic;
  std::string live_text_5;
  std::string live_host_name;
  std::string live_text_7;
  std::string live_url;   ///< Also the id that `HangupLive` must name.
  std::string live_code;  ///< `UpdateMeetingConfig` reaches the broadcast under this code.
  int64_t live_number_10 = 0;
  int32_t live_view_kind = 0;  ///< Native id of the host's window to embed; 0 for none.
  std::string live_text_12;

  OVUISDKLiveDetail() = default;
  OVUISDK_API OVUISDKLiveDetail(const OVUISDKLiveDetail& other);
  OVUISDKLiveDetail& operator=(const OVUISDKLiveDetail& other) = default;
  OVUISDK_API ~OVUISDKLiveDetail();
};

/// The dialog that starts a reserved meeting; `OnStartVideoReserve` hands the three back.
struct OVUISDKReserveStartDlgParam {
  std::string meeting_id;
  std::string meeting_code;
  /// A whole decimal number, which `OnStartVideoReserve` returns as an integer; any other text returns 0.
  std::string meeting_host;
};

/// Who may watch the live broadcast.
struct OVUISDKLiveVisiableRange {
  bool b_limited = false;
  std::vector<std::string> users;
  std::vector<std::string> cids;  ///< Conversation ids.
};

/// Why a meeting or call ended.
enum OVUISDKFinishCode : int32_t {
  kFinishNormal = 0,           ///< The user left, or the meeting ended normally.
  kFinishHungUpByHost = 2,     ///< The meeting's host hung up for everyone.
  kFinishJoinedElsewhere = 3,  ///< The account joined from another client. Never reported.
  kFinishEndedForAll = 5,      ///< The local user, as host, ended the meeting for everyone.
  kFinishCallEnded = 7,        ///< Any end of a one-to-one call.
};

}  // namespace OVUISDK
