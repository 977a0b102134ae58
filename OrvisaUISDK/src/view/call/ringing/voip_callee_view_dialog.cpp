#include "view/call/ringing/voip_callee_view_dialog.h"

#include <utility>

#include "view/call/common/call_events.h"
#include "view/view_model/voip_actions.h"

namespace client_mirel {
namespace {

constexpr std::pair<ViewEventCode, ViewModelActionId> kActions[] = {
    {ring_event::kCancel, calling_action::kCancelVoip},
    {ring_event::kAnswer, calling_action::kAcceptVoip},
    {ring_event::kSelfClose, calling_action::kSelfCloseVoip},
    {ring_event::kHangUp, calling_action::kHangUp},
    {ring_event::kTimeOut, calling_action::kTimeOut},
    {ring_event::kClickCancel, calling_action::kClickCancel},
};

}  // namespace

void VoipCalleeViewDialog::create(VariantPtr value) {
  createScreen(value, kVoipCallingViewModel);
  sendAction(calling_action::kReportDAU, MakeVariantMap({{"scene_key", "Page_Call_Confirm"}}));
}

void VoipCalleeViewDialog::handleEvent(ViewEventCode code, const VariantPtr& value) {
  if (code == router_event::kExitCalleeDialog) return widget_->delayExitSelf();
  for (const auto& [event, action] : kActions) {
    if (event == code) sendAction(action, value);
  }
}

}  // namespace client_mirel
