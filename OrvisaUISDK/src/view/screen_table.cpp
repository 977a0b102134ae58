#include "meeting_application/screen_table.h"

#include "meeting_application/routes.h"
#include "view/dialogs/message_box_dialog.h"
#include "view/dialogs/mute_message_box_dialog.h"
#include "view/loading/main_meeting_loading_view.h"
#include "view/meeting_window/main_meeting_view.h"

namespace client_mirel {

void RegisterScreens() {
  RegisterWindow<MainMeetingLoadingView>(route::kLoading);
  RegisterWindow<MainMeetingView>(route::kMeeting);
  RegisterDialog<MessageBoxDialog>(route::kMessageBox);
  RegisterDialog<MessageBoxDialog>(route::kLiveMessageBox);
  RegisterDialog<MuteMessageBoxDialog>(route::kMuteMessageBox);
}

}  // namespace client_mirel
