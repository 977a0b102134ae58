#pragma once

/// The codes that the meeting window's panels and controls accept in `notify`, one namespace for
/// each receiver. A remark lists the keys of the value.
namespace client_mirel {

namespace toolbar_event {
enum : int {
  kMicro = 1009,      // open_micro
  kVideo = 1010,      // open_video
  kOpenPanel = 1011,  // panel_show, panel_x, panel_y
  kApplyToJoin = 1012,
  kAreaResized = 1013,  // width, height
  kShareState = 1014,   // open_share
  kMouseMoved = 1015,
  kStateReport = 1016,
  kApplyToSpeak = 1017,
};
}  // namespace toolbar_event

namespace tool_panel_event {
enum : int {
  kSpeaker = 1009,      // open_speaker
  kMute = 1010,         // member_mute
  kAutoMute = 1011,     // member_automute
  kAllowInvite = 1012,  // allow_invite
  kAllowCall = 1013,    // allow_call
  kLive = 1015,         // open_live
  kMouseMoved = 1016,
  kOpen = 1017,  // panel_show, panel_x, panel_y
  kCopyLiveLink = 1018,
  kMuteAllChosen = 1019,  // cancel_mute
  kRecord = 1020,         // record_open
  kLiveLimits = 1021,     // action
  kLiveRange = 1022,      // b_limited, [users], [cids]
  kWindowMinimised = 1023,
};
}  // namespace tool_panel_event

namespace apps_event {
enum : int {
  kMouseMoved = 1009,
  kOpen = 1011,       // panel_show, panel_x, panel_y
  kAppChosen = 1012,  // app_url
  kWindowMinimised = 1013,
};
}  // namespace apps_event

namespace member_panel_event {
enum : int {
  kReordered = 1009,       // online_array
  kCallMember = 1010,      // user_id
  kAllCameras = 1011,      // video_open
  kAllMicrophones = 1012,  // micro_mute
  kAllWatch = 1013,        // user_id, all_watch
  kWatch = 1014,           // user_id, watch_him
  kMicrophone = 1015,      // user_id, micro_open
  kCamera = 1016,          // user_id, video_open
  kSetHost = 1017,         // user_id
  kRemove = 1018,          // user_id
  kPoll = 1019,
  kRangOut = 1020,
  kCallAll = 1021,
  kSort = 1022,
  kShowApplyTab = 1023,
  kHideApplyTab = 1024,
  kSelectApplyTab = 1025,
  kApplicationsDecided = 1026,  // result, member_ids, current_apply_count
};
}  // namespace member_panel_event

}  // namespace client_mirel
