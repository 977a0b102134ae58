/*
 * Links the panel of meeting switches with its view model. Model properties update the widget
 * through a table, while incoming codes either act on the panel itself or go on to the model as
 * actions.
 */
#include "view/controls/main_meeting_tool_panel_view.h"

#include "view/controls/control_events.h"
#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

void MainMeetingToolPanelView::create(VariantPtr value) {
  // No container is passed, unlike for the toolbar, since the panel does not live in a region of
  // the meeting window.
  createWidget(nullptr, value);
  createModel("MeetingToolPanelViewModel");
  sendAction(tool_panel_action::kInit);
}

void MainMeetingToolPanelView::bind(std::shared_ptr<ViewModel> model) {
  using namespace property;
  using Panel = MeetingToolPanelUI;
  View::bind(std::move(model));
  // Each row pairs a property with the panel method that takes its new value, so a further
  // property needs a row here.
  bindWidget({
      {kPanelButtonsInit, &Panel::initButtons},
      {"update_red_point", &Panel::updateRedPoint},
      {kUpdateLiveShare, &Panel::updateLiveShare},
      {kRemoveClientBind, &Panel::removeClientBind},
      {kOperateFailBind, &Panel::operateFailBind},
      {kUpdateInviteOther, &Panel::updateInviteOther},
      {kUpdateCallOther, &Panel::updateCallOther},
      {kLiveOpenStatus, &Panel::updateOpenLive},
      {kMeetingRecordStatus, &Panel::updateOpenRecord},
      {kMeetingTypeSpeaker, &Panel::updateSpeakerMeetingType},
      {kMeetingNewmemberMute, &Panel::updateNewMemberMute},
  });
}

void MainMeetingToolPanelView::handleEvent(ViewEventCode code, const VariantPtr& value) {
  using namespace tool_panel_event;
  using namespace tool_panel_action;
  switch (code) {
    case kMouseMoved:
      // The same name has other numbers elsewhere: the toolbar's `kMouseMoved` is 1015, which is
      // `kLive` here and would reach the model as an action.
      return widget_->startTimer();
    case kOpen:
      return widget_->setPanelVisible(value);
    case kMuteAllChosen:
      // This choice goes to the widget, whereas `kMute` goes to the model.
      return widget_->setMircroMute(value);
    case kLiveRange:
      return widget_->setPanelLiveVisiableRange(value);
    case kWindowMinimised:
      return widget_->hidePanel();
    default:
      // The left names are event codes and the right ones model actions. Both namespaces are open
      // in this function, so a name declared in both would be ambiguous here.
      return forward(code, value,
                     {{kSpeaker, kMeetingToolSpeaker},
                      {kMute, kMeetingToolMute},
                      {kAutoMute, kMeetingToolAutoMute},
                      {kAllowInvite, kMeetingToolAllowInvite},
                      {kAllowCall, kMeetingToolAllowCall},
                      {kLive, kMeetingToolLive},
                      {kCopyLiveLink, kMeetingToolShareLiveUrl},
                      {kRecord, kMeetingToolRecord},
                      {kLiveLimits, kMeetingToolSetLiveLimits}});
  }
}

}  // namespace client_mirel
