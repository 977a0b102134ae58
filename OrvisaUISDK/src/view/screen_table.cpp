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

void RegisterScreens() {
  RegisterWindow<VoipMainCallerView>(route::kVoipCaller);
  RegisterWindow<MainMeetingVoipView>(route::kVoipMain);
  RegisterDialog<VoipCalleeViewDialog>(route::kVoipCalleeDialog);
  RegisterDialog<VoipCallerFailedViewDialog>(route::kVoipFailedDialog);
  RegisterWindow<MainMeetingLoadingView>(route::kLoading);
  RegisterWindow<MainMeetingView>(route::kMeeting);
  RegisterWindow<MainMeetingLiveView>(route::kLive);
  RegisterDialog<VideoConfPrepareDialog>(route::kPrepareDialog);
  RegisterDialog<VideoConfPrepareDialog>(route::kInvitationDialog);
  RegisterDialog<VideoReserveStartDialog>(route::kReserveDialog);
  RegisterDialog<MessageBoxDialog>(route::kMessageBox);
  RegisterDialog<MessageBoxDialog>(route::kLiveMessageBox);
  RegisterDialog<MuteMessageBoxDialog>(route::kMuteMessageBox);
}

}  // namespace client_mirel
