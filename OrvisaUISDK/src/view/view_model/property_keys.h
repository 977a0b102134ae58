#pragma once

/// The keys under which the view models publish. A remark lists the keys of the value, with
/// brackets around those that are not always there.
namespace client_mirel::property {

// Published by several view models.
inline constexpr char kInitMeetingInfo[] = "init_meeting_info";
inline constexpr char kUpdateMeetingInfo[] = "update_meeting_info";
inline constexpr char kEnterRoomSuccess[] = "enter_room_success";  // b_video, b_audio
inline constexpr char kRemoveClientBind[] = "remove_client_bind";  // null; forget every OVFeedClient now
inline constexpr char kGetMaster[] = "get_master";                 // b_master, master_name
inline constexpr char kAppStopShare[] = "app_stop_share";
inline constexpr char kLiveNum[] = "live_num";                           // live_num String
inline constexpr char kLiveOpenStatus[] = "live_open_status";            // live_open, [changeHost]
inline constexpr char kMeetingRecordStatus[] = "meeting_record_status";  // record_open, [changeHost]
inline constexpr char kNeedApplyTalk[] = "need_apply_talk";              // need_apply_talk, [is_master]
inline constexpr char kInitUi[] = "init_ui";

// Meeting window and video grid.
inline constexpr char kDeviceMeetingPublisher[] = "device_meeting_publisher";  // [meeting_publisher]
inline constexpr char kMeetingNetWeak[] = "meeting_net_weak";                  // never raised
inline constexpr char kMeetingNetStatus[] = "meeting_net_status";              // is_connect
inline constexpr char kLeaveRoomReason[] = "leave_room_reason";                // leave_code
inline constexpr char kReceiveChatMsg[] = "receive_chat_msg";                  // source, msg
inline constexpr char kSpeakerMute[] = "speaker_mute";                         // speaker_mute
inline constexpr char kShowPromptBox[] = "show_prompt_box";                    // prompt_type
inline constexpr char kDeviceChange[] = "device_change";
inline constexpr char kTotalPage[] = "total_page";        // never raised
inline constexpr char kTalkingState[] = "talking_state";  // talking_name
inline constexpr char kUserRemoved[] = "user_removed";
inline constexpr char kMeetingFinished[] = "meeting_finished";
inline constexpr char kMeetingToast[] = "meeting_toast";           // messageType, message
inline constexpr char kOpenCamera[] = "open_camera";               // b_open, [wait_time]
inline constexpr char kCheckShareOpened[] = "check_share_opened";  // need_check
inline constexpr char kUpdateClients[] = "update_clients";         // event, client: a camera went off

// Member panel.
inline constexpr char kCanInvite[] = "can_invite";      // can_invite, is_mater
inline constexpr char kCanCall[] = "can_call";          // can_call_other, is_mater
inline constexpr char kUserLocked[] = "user_locked";    // never raised
inline constexpr char kMeetingType[] = "meeting_type";  // meeting_type Bool
inline constexpr char kMeetingTalkAppliedMember[] = "meeting_talk_applied_member";  // applied_array
inline constexpr char kMeetingLiveStatus[] = "meeting_live_status";                 // live_open, [changeHost]

// Share view.
inline constexpr char kShareClient[] = "share_client";  // share_client, online_client
inline constexpr char kUpdateMeetingShareInfo[] = "update_meeting_share_info";

// Tool panel.
inline constexpr char kPanelButtonsInit[] = "panel_buttons_init";
inline constexpr char kUpdateLiveShare[] = "update_live_share";            // null
inline constexpr char kOperateFailBind[] = "operate_fail_bind";            // key
inline constexpr char kUpdateInviteOther[] = "update_invite_other";        // can_invite, is_mater
inline constexpr char kUpdateCallOther[] = "update_call_other";            // can_call_other, is_mater
inline constexpr char kMeetingTypeSpeaker[] = "meeting_type_speaker";      // meeting_type Bool
inline constexpr char kMeetingNewmemberMute[] = "meeting_newmember_mute";  // new_member_mute

// Toolbar.
inline constexpr char kMicroVidoInit[] = "micro_vido_init";      // no_talk, micro_mute, video_mute
inline constexpr char kMediaState[] = "media_state";             // event, client
inline constexpr char kNoTalk[] = "no_talk";                     // no_talk, [open_micro]
inline constexpr char kApplyTalkResult[] = "apply_talk_result";  // b_agree
inline constexpr char kMasterOpenMicro[] = "master_open_micro";  // master_open_micro

// Live window and apps popup.
inline constexpr char kLiveEnd[] = "live_end";             // null
inline constexpr char kLiveHangup[] = "live_hangup";       // null
inline constexpr char kAppsInit[] = "apps_init";           // apps
inline constexpr char kUpdateAppPic[] = "update_app_pic";  // app_icon, app_pic

}  // namespace client_mirel::property
