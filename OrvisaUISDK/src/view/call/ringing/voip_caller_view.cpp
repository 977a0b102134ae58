/*
 * Connects the screen of an outgoing call to its view model and to the events around it. create()
 * sets up the screen, then asks for the first state and reports the page; bind() maps changed
 * properties to screen methods. handleEvent() either acts on the widget itself or renames an event
 * to an action of the model. The window's notify() lets two codes through to this content, the
 * avatar and the forced close.
 */
#include "view/call/ringing/voip_caller_view.h"

#include "view/call/common/call_events.h"
#include "view/view_model/voip_actions.h"

namespace client_mirel {

void VoipCallerView::create(VariantPtr record) {
  createScreen(record, kVoipCallingViewModel);
  sendAction(calling_action::kInitUI);
  sendAction(calling_action::kReportDAU, MakeVariantMap({{"scene_key", "Page_Call_Calling"}}));
}

void VoipCallerView::bind(std::shared_ptr<ViewModel> model) {
  View::bind(std::move(model));
  bindWidget({
      {property::kInitUi, &VoipCallerViewUI::initUI},
      {property::kSelfRender, &VoipCallerViewUI::selfRender},
      {property::kEnterSuccess, &VoipCallerViewUI::enterSuccess},
      {property::kLeaveRoomReason, &VoipCallerViewUI::leaveRoom},
      {property::kRemoveClientBind, &VoipCallerViewUI::removeClientBind},
  });
}

// The three tests handle their codes on the spot; whatever is left goes to the table.
void VoipCallerView::handleEvent(ViewEventCode code, const VariantPtr& value) {
  if (code == view_event::kClose) return dispose();
  if (code == router_event::kHeadImage) return widget_->setAvatarImagePath(value);
  if (code == ring_event::kForceClose) return widget_->forceClose();
  forward(code, value,
          {
              {ring_event::kCancel, calling_action::kCancelVoip},
              {ring_event::kTimeOut, calling_action::kTimeOut},
              {ring_event::kClickCancel, calling_action::kClickCancel},
          });
}

VoipMainCallerViewUI::VoipMainCallerViewUI()
    : CallWindowUI(route::kVoipCaller, "meeting_voip_calling", ring_event::kForceClose) {}

void VoipMainCallerView::notify(ViewEventCode code, VariantPtr value) {
  if (code == router_event::kHeadImage || code == ring_event::kForceClose) notifyContent(code, value);
}

}  // namespace client_mirel
