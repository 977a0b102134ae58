#pragma once

#include "manager/leave_reason.h"

/// The ids that screens pass to `ViewModel::action`, one namespace for each view model. A remark
/// gives the keys that the payload must hold; "->" names the property that answers.
namespace client_mirel {

namespace main_action {
enum : int {
  kInitMeetingInfo = 5000,              // -> init_meeting_info
  kJoinMeeting = 5001,                  // subscribes, then joins
  kGetMeetingPublisher = 5002,          // -> device_meeting_publisher
  kPageChangeMeetingClients = 5003,     // current_page Int64
  kMeetingToolShare = 5004,             // open_share Bool; true -> check_share_opened
  kSmallItemClickShowBigScreen = 5005,  // client VoidPt
  kMeetingUpdate = 5006,                // -> talking_state, and update_meeting_info on a change
  kMeetingExit = 5007,                  // ret Int64, a LeaveChoice
  kOpenCamera = 5008,
  kUpdateResizeGrid = 5009,
  kGetLiveInfo = 5010,
  kDoSoundChecked = 5011,           // b_checked Bool
  kMeetingHangup = 5012,            // ret Int64, a LeaveChoice; kMeetingExit must follow
  kMeetingToolShareConfirm = 5013,  // open_share Bool
  kMeetingInitToast = 5014,
  kEnterSuccess = 5015,
  kAllMembersMicroMute = 5016,      // micro_mute Bool (false mutes), cancel_mute String
  kGetMeetingPublisherName = 5017,  // writes user_name into the payload
  kReportDAU = 5018,
};
}  // namespace main_action

namespace right_action {
enum : int {
  kInit = 5000,                                 // -> init_meeting_info
  kUpdateOnlineMemberListAfterDragDrop = 5001,  // online_array Array of VoidPt
  kCallMembers = 5002,                          // user_id String
  kAllMembersVideoOpen = 5003,                  // video_open Bool
  kAllMembersMicroMute = 5004,                  // micro_mute Bool (false mutes)
  kAllWatchHim = 5005,                          // user_id String, all_watch Bool
  kWatchHim = 5006,                             // user_id String, watch_him Bool
  kMemberMicrophone = 5007,                     // user_id String, micro_open Bool
  kMemberCamera = 5008,                         // user_id String, video_open Bool
  kMemberSetMaster = 5009,                      // user_id String
  kMemberRemove = 5010,                         // user_id String
  kMeetingUpdate = 5011,                        // -> update_meeting_info on a change
  kCallingOut = 5012,
  kCallingAll = 5013,
  kSortAll = 5014,
  kDealApplyTalk = 5015,  // result Int64, member_ids Array of String
};
}  // namespace right_action

namespace loading_action {
enum : int {
  kMeetingExit = 5001,  // ret Int64, a LeaveChoice
};
}  // namespace loading_action

namespace share_action {
enum : int {
  kInit = 5000,
  kReturnMeeting = 5001,
  kUpdateMeetingShare = 5002,  // b_type_change Bool, share_type String -> update_meeting_share_info
};
}  // namespace share_action

namespace center_action {
enum : int {
  kInit = 5000,           // -> init_meeting_info
  kUnlock = 5001,         // client VoidPt, locked_status Int64
  kMeetingUpdate = 5002,  // -> update_meeting_info on a change
};
}  // namespace center_action

namespace tool_panel_action {
enum : int {
  kMeetingToolSpeaker = 5000,      // open_speaker Bool
  kMeetingToolMute = 5001,         // member_mute Bool
  kMeetingToolAutoMute = 5002,     // member_automute Bool
  kMeetingToolAllowInvite = 5003,  // allow_invite Bool
  kMeetingToolAllowCall = 5004,    // allow_call Bool
  kMeetingToolLive = 5005,         // open_live Bool
  kMeetingToolShareLiveUrl = 5006,
  kInit = 5007,                      // -> panel_buttons_init
  kMeetingToolRecord = 5008,         // record_open Bool
  kMeetingToolSetLiveLimits = 5009,  // action String
};
}  // namespace tool_panel_action

namespace prepare_action {
enum : int {
  kInitUI = 5000,     // -> init_ui
  kSelfClose = 5001,  // type Uint64
  kHangUp = 5002,
  kReportDAU = 5003,
};
}  // namespace prepare_action

namespace reserve_action {
enum : int {
  kStartReserveConf = 5001,  // meeting_id String, meeting_code String, meeting_host Int64
  kCloseReserveConf = 5002,
};
}  // namespace reserve_action

namespace toolbar_action {
enum : int {
  kMeetingToolMicro = 5000,  // open_micro Bool
  kMeetingToolVideo = 5001,  // open_video Bool
  kMeetingToolPanel = 5002,
  kMeetingToolApply = 5003,
  kInit = 5004,                        // -> init_meeting_info
  kInitMeetingMicroVideoState = 5005,  // -> micro_vido_init
  kMeetingUpdate = 5006,               // b_camera_enable, b_audio_enable, b_panel_show -> update_meeting_info
  kMeetingApplyTalk = 5007,
};
}  // namespace toolbar_action

namespace live_action {
enum : int {
  kInitMeetingInfo = 5000,  // -> init_meeting_info
  kLiveExit = 5001,
  kLiveNavigatUrl = 5002,
};
}  // namespace live_action

namespace third_party_action {
enum : int {
  kInit = 5000,          // -> apps_init
  kOpenThirdApp = 5001,  // app_url String
};
}  // namespace third_party_action

}  // namespace client_mirel
