/*
 * Links the toolbar widget with its view model and with the window's other children. Property
 * changes reach the widget through a table of handlers, and event codes end as widget calls, model
 * actions or messages to a sibling.
 */
#include "view/controls/main_meeting_tool_bar_view.h"

#include "view/common/payload_reader.h"
#include "view/controls/control_events.h"
#include "view/controls/window_link.h"
#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

void MainMeetingToolBarView::create(VariantPtr value) {
  createWidget(parentContainer(kFrameCenter), value);
  createModel("MeetingToolBarViewModel");
  // These actions come last, when both the widget and the model have been created.
  sendAction(toolbar_action::kInit);
  sendAction(toolbar_action::kInitMeetingMicroVideoState);
}

void MainMeetingToolBarView::bind(std::shared_ptr<ViewModel> model) {
  using namespace property;
  using Bar = MeetingToolBarUI;
  // The model is moved into the base class, so the parameter must not be used after this line.
  View::bind(std::move(model));
  bindWidget({
      {kInitMeetingInfo, &Bar::showMeetingInfo},
      {kAppStopShare, &Bar::stopShare},
      {kMicroVidoInit, &Bar::initMicroVideo},
      {kMediaState, &Bar::setMediaState},
      {kNoTalk, &Bar::setNoTalk},
      {kNeedApplyTalk, &Bar::setNeedApplyTalk},
      {kMasterOpenMicro, &Bar::setMasterOpenMicro},
      {kApplyTalkResult, &Bar::applyTalkResult},
      {kEnterRoomSuccess, &Bar::enterRoomSuccess},
      {kUpdateMeetingInfo, &Bar::updateMeetingInfo},
      {kOpenCamera, &Bar::setCameraOpen},
      {"update_red_point", &Bar::updateRedPoint},
      {kRemoveClientBind, &Bar::removeClientBind},
  });
}

void MainMeetingToolBarView::handleEvent(ViewEventCode code, const VariantPtr& value) {
  using namespace toolbar_event;
  // Each case ends by returning a void call, so none falls through to the next.
  switch (code) {
    case kAreaResized:
      return widget_->setToolPosition(value);
    case kShareState:
      // A missing flag reads as false, which counts as no sharing.
      return widget_->openShareState(FlagOf(value, "open_share"));
    case kMouseMoved:
      return widget_->startTimer();
    case kVideo:
      // The model gets the request before the grid is told of the switch.
      sendAction(toolbar_action::kMeetingToolVideo, value);
      // A closed camera sends black until the grid's next look, which the user's own tile would show.
      return window_link::NotifyChild(child_view::kCenter, grid_event::kOwnCameraSwitched);
    case kOpenPanel:
      // Codes belong to their receiver, so this one must be translated: the toolbar's 1011 would
      // mean `kAutoMute` to the tool panel, whose own code for opening is 1017.
      window_link::NotifyChild(child_view::kToolPanel, tool_panel_event::kOpen, value);
      return sendAction(toolbar_action::kMeetingToolPanel, value);
    default:
      return forward(code, value,
                     {{kMicro, toolbar_action::kMeetingToolMicro},
                      {kApplyToJoin, toolbar_action::kMeetingToolApply},
                      {kStateReport, toolbar_action::kMeetingUpdate},
                      {kApplyToSpeak, toolbar_action::kMeetingApplyTalk}});
  }
}

}  // namespace client_mirel
