#include "view/call/ringing/voip_caller_failed_view_dialog.h"

#include "view/call/common/call_events.h"
#include "view/view_model/voip_actions.h"

namespace client_mirel {

void VoipCallerFailedViewDialog::create(VariantPtr value) {
  createScreen(value, kVoipCallingViewModel);
  sendAction(calling_action::kInitUI);
}

void VoipCallerFailedViewDialog::handleEvent(ViewEventCode code, const VariantPtr& value) {
  if (code == ring_event::kCancel) sendAction(calling_action::kCancelVoip, value);
  if (code == ring_event::kForceClose) widget_->forceClose();
}

}  // namespace client_mirel
