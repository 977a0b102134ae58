/*
 * Ties each route constant to the class that shows it. Windows are registered through a
 * ScreenController made for their view, dialogs directly by their own class. A new window
 * therefore needs its header and a controller type besides its line in initRouter, a new dialog
 * only the header and the line.
 */
#include "meeting_application/screen_table.h"

#include "meeting_application/routes.h"
#include "view/call/ringing/voip_callee_view_dialog.h"
#include "view/call/ringing/voip_caller_failed_view_dialog.h"
#include "view/call/ringing/voip_caller_view.h"
#include "view/call/talking/main_meeting_voip_view.h"
#include "view/dialogs/message_box_dialog.h"
#include "view/dialogs/mute_message_box_dialog.h"
#include "view/dialogs/video_conf_prepare_dialog.h"
#include "view/dialogs/video_reserve_start_dialog.h"
#include "view/live/main_meeting_live_view.h"
#include "view/loading/main_meeting_loading_view.h"
#include "view/meeting_window/main_meeting_view.h"

namespace client_mirel {

using MainMettingLoadingViewController = ScreenController<MainMeetingLoadingView>;
using MainMettingViewController = ScreenController<MainMeetingView>;
using MainMettingViewLiveController = ScreenController<MainMeetingLiveView>;
using VoipMainCallerViewController = ScreenController<VoipMainCallerView>;
using MainMettingViewVoipController = ScreenController<MainMeetingVoipView>;

// The aliases that begin with MainMetting stand for views that begin with MainMeeting, so a search
// for one spelling misses the other.
void initRouter() {
  RegisterWindow<VoipMainCallerViewController>(route::kVoipCaller);
  RegisterWindow<MainMettingViewVoipController>(route::kVoipMain);
  RegisterDialog<VoipCalleeViewDialog>(route::kVoipCalleeDialog);
  RegisterDialog<VoipCallerFailedViewDialog>(route::kVoipFailedDialog);
  RegisterWindow<MainMettingLoadingViewController>(route::kLoading);
  RegisterWindow<MainMettingViewController>(route::kMeeting);
  RegisterWindow<MainMettingViewLiveController>(route::kLive);
  RegisterDialog<VideoConfPrepareDialog>(route::kPrepareDialog);
  // Shares its class with kPrepareDialog, so a change to that dialog affects both routes.
  RegisterDialog<VideoConfPrepareDialog>(route::kInvitationDialog);
  RegisterDialog<VideoReserveStartDialog>(route::kReserveDialog);
  RegisterDialog<MessageBoxDialog>(route::kMessageBox);
  // Again one class under two routes, here with kMessageBox.
  RegisterDialog<MessageBoxDialog>(route::kLiveMessageBox);
  RegisterDialog<MuteMessageBoxDialog>(route::kMuteMessageBox);
}

}  // namespace client_mirel
