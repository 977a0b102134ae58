#pragma once

/// How the meeting window and its children address one another.
namespace client_mirel {

namespace child_view {
inline constexpr char kCenter[] = "MainMeetingCenterView";
inline constexpr char kShare[] = "MainMeetingShareView";
inline constexpr char kLiveShadow[] = "MainMeetingLiveShadowView";
inline constexpr char kToolBar[] = "MainMeetingToolBarView";
inline constexpr char kToolPanel[] = "MainMeetingToolPanelView";
inline constexpr char kRight[] = "MainMeetingRightView";
inline constexpr char kThirdParty[] = "MeetingThirdPartyView";
}  // namespace child_view

/// Without a layout; holds the video area and, on top of it, the toolbar.
inline constexpr char kFrameCenter[] = "FrameCenter";
/// Has a vertical layout, for the member panel.
inline constexpr char kFrameRight[] = "FrameRight";

/// What the meeting window's `notify` takes, besides the codes of `view_event` and `router_event`.
namespace window_event {
enum : int {
  kShare = 1013,  // open_share
  kAskToLeave = 1016,
  kSpeakingForbidden = 1019,
  kShowAudience = 1021,  // open_live
  kMuteAll = 1027,       // cancel_mute
  kAskToMuteAll = 1028,
  kMicrophoneDenied = 1029,
  kRecording = 1030,       // record_open
  kShowApplyToast = 1034,  // apply_user_name, apply_user_count
  kHideApplyToast = 1035,
  kShowMemberList = 1036,

  // From the window's own widgets and its video area.
  kPoll = 1100,
  kTurnPage,     // current_page
  kAreaResized,  // width, height
  kMouseMoved,
  kOpenApps,  // panel_show, panel_x, panel_y
  kOpenSettings,
  kSoundChecked,  // b_checked
  kMirrorChanged,
  kShareTileClicked,  // client
  kShareViewShown,    // shown
  kMinimised,
};
}  // namespace window_event

namespace grid_event {
enum : int {
  kHostChanged = 1100,  // b_master
  kMirrorChanged,
  kOwnCameraSwitched,
};
}  // namespace grid_event

namespace live_shadow_event {
inline constexpr int kShow = 1010;  // open_live
}  // namespace live_shadow_event

}  // namespace client_mirel
