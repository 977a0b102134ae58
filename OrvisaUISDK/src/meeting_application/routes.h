#pragma once

namespace client_mirel {

/// The names under which windows and dialogs are opened, found and closed.
namespace route {
inline constexpr char kLoading[] = "MainMeetingLoadingView";
inline constexpr char kMeeting[] = "MainMettingView";
inline constexpr char kLive[] = "MainMeetingLiveView";
inline constexpr char kVoipCaller[] = "VoipMainCallerView";
inline constexpr char kVoipMain[] = "VoipMainView";

inline constexpr char kPrepareDialog[] = "VideoConfPrepareDialog";
inline constexpr char kInvitationDialog[] = "NotifyVideoConfPrepareDialog";
inline constexpr char kReserveDialog[] = "VideoReserveStartDialog";
inline constexpr char kMessageBox[] = "MessageBoxDialog";
inline constexpr char kLiveMessageBox[] = "LiveMessageBoxDialog";
inline constexpr char kMuteMessageBox[] = "MuteMessageBoxDialog";
inline constexpr char kVoipCalleeDialog[] = "VoipCalleeViewDialog";
inline constexpr char kVoipFailedDialog[] = "VoipCallerFailedDiag";
}  // namespace route

/// The codes that the application object sends to a screen's `notify`.
namespace router_event {
enum : int {
  kDisposeCallDialog = 1001,
  kReloadLive = 1009,  // VoidPt whose value is the player's window id
  kDisposeDialog = 1012,
  kHeadImage = 1013,  // user_id, head_image
  kPeerCancelled = 1014,
  kCloseSelf = 1016,
  kCallerStatus = 1018,       // status
  kLiveVisiableRange = 1032,  // b_limited, users, cids
  kExitCalleeDialog = 2002,
};
}  // namespace router_event

/// What stands in the way of a start request, as the host's `OnSessionConflict` receives it.
enum OpenScreenKind : int {
  kNoOpenScreen = -1,
  kOpenPrepareDialog = 0,
  kOpenInvitationDialog = 1,
  kOpenMeetingWindow = 2,
  kOpenLiveWindow = 3,
  kOpenRingingCall = 4,
  kOpenCallWindow = 5,
};

/// "prepare_dialog_type" of the prepare dialog. Any other value behaves like `kPrepareCreate`,
/// except that no conference service is made ahead of the join.
enum PrepareDialogType : int {
  kPrepareCreate = 0,
  kPrepareJoin = 1,
  kPrepareInvitation = 2,
  kPrepareCreateOther = 3,
};

}  // namespace client_mirel
