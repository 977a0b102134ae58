/*
 * Forwards the prepare and invitation dialogs' actions to the meeting manager, without subscribing
 * to any event.
 */
#include "view/view_model/video_conf_prepare_view_model.h"

#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

bool VideoConfPrepareViewModel::dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) {
  using namespace prepare_action;
  switch (id) {
    case kInitUI:
      // Echoes the caller's payload as the property without asking the manager, yet actionImpl
      // still refuses it when no manager exists.
      publish(property::kInitUi, payload);
      return true;
    case kSelfClose:
      manager.selfClosePrepareDialog(payload);
      return true;
    case kHangUp:
      manager.hangUpPrepareDialog();
      return true;
    case kReportDAU:
      manager.ReportDAUEvent(payload);
      return true;
    default:
      return false;
  }
}

}  // namespace client_mirel
