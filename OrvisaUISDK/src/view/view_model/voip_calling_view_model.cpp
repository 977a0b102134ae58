/*
 * Translates numbered view actions into calls on the call manager, and manager callbacks into view
 * properties. The init action comes first, because the four subscriptions made there carry the
 * manager's later news to the view.
 */
#include "view/view_model/voip_calling_view_model.h"

#include "view/view_model/voip_actions.h"

namespace client_mirel {

bool VoipCallingViewModel::dispatch(MainVoipManager& manager, int id, const VariantPtr& payload) {
  using namespace calling_action;
  switch (id) {
    case kInitUI:
      registerVoipManager(manager);
      return true;
    case kCancelVoip:
      manager.cancelVoipCalling(payload);
      return true;
    case kAcceptVoip:
      manager.acceptVoipCalling(payload);
      return true;
    case kSelfCloseVoip:
      manager.selfCloseVoip();
      return true;
    case kHangUp:
      manager.hangUp();
      return true;
    case kTimeOut:
      manager.timeOut(payload);
      // Only the calling side announces the time-out, and it does so after the manager has handled
      // it. When b_caller is false the status stays as it is.
      if (Entry(payload, "b_caller").asBool()) manager.updateVoipCallerStatus("", call_status::kTimeout);
      return true;
    case kClickCancel:
      manager.clickCancel(payload);
      return true;
    case kReportDAU:
      manager.ReportDAUEvent(payload);
      return true;
    default:
      // An id outside calling_action is reported as unhandled, and the manager is left alone.
      return false;
  }
}

void VoipCallingViewModel::registerVoipManager(MainVoipManager& manager) {
  subscribe(manager, {
                         {&MainVoipManager::regSelfRenderCallBack, property::kSelfRender},
                         {&MainVoipManager::regEnterSuccess, property::kEnterSuccess},
                         {&MainVoipManager::regLeaveRoomWithReasonCallBack, property::kLeaveRoomReason},
                         {&MainVoipManager::regRemoveMeetingClientBind, property::kRemoveClientBind},
                     });
}

}  // namespace client_mirel
