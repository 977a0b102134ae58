/*
 * Connects the member panel with its view model. Properties of the model flow into the panel's
 * methods through the table in bind, and events flow the other way through handleEvent, which
 * either changes the panel directly or turns the event into an action for the model. The panel
 * must have been created before events arrive, since handleEvent uses it unchecked.
 */
#include "view/member_panel/main_meeting_right_view.h"

#include "view/common/payload_reader.h"
#include "view/controls/control_events.h"
#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

// The order matters: the bindings lead to the panel's methods, so the panel comes first, and the
// first action needs a model to receive it.
void MainMeetingRightView::create(VariantPtr value) {
  createWidget(parentContainer(kFrameRight), value);
  createModel("MainMeetingRightViewModel");
  sendAction(right_action::kInit);
}

void MainMeetingRightView::bind(std::shared_ptr<ViewModel> model) {
  using namespace property;
  using Panel = MainMeetingRightViewUI;
  // The model is moved into the base class here, so the parameter must not be used below this
  // line.
  View::bind(std::move(model));
  bindWidget({
      {kInitMeetingInfo, &Panel::showMeetingInfo},
      {kEnterRoomSuccess, &Panel::enterRoomSuccess},
      {kGetMaster, &Panel::getMaster},
      {kCanInvite, &Panel::setCanInvite},
      {kCanCall, &Panel::setCanCall},
      {kUserLocked, &Panel::setUserLocked},
      {kUpdateMeetingInfo, &Panel::updateMeetingInfo},
      {kMeetingTalkAppliedMember, &Panel::updateAppliedMemberList},
      {kRemoveClientBind, &Panel::removeClientBind},
      {kMeetingRecordStatus, &Panel::meetingRecordStatusChange},
      {kMeetingLiveStatus, &Panel::meetingLiveStatusChange},
      {kNeedApplyTalk, &Panel::meetingApplyTalkStatusCheck},
      // For a view model that pushes single changes; the meeting's own is polled.
      {"update_meeting_member_list", &Panel::updateMeetingMemberList},
      {"add_online_meeting_member", &Panel::addOnlineMeetingMember},
      {"remove_online_meeting_member", &Panel::removeOnlineMeetingMember},
      {"update_online_meeting_member_info", &Panel::updateOnlineMeetingMemberInfo},
      {"update_avatar_image", &Panel::updateAvatarImage},
      {kMediaState, &Panel::setMediaState},
      {kOpenCamera, &Panel::setCameraOpen},
  });
}

void MainMeetingRightView::dispose() {
  // The widget is deleted later, and would not hear of the members being freed meanwhile.
  if (widget_) widget_->removeClientBind(nullptr);
  ChildView::dispose();
}

// Events about the tabs end in the panel, a decision on applications concerns both sides, and the
// rest goes to the model by way of the table.
void MainMeetingRightView::handleEvent(ViewEventCode code, const VariantPtr& value) {
  using namespace member_panel_event;
  switch (code) {
    case kShowApplyTab:
      return widget_->showApplyListTab();
    case kHideApplyTab:
      return widget_->hideApplyListTab();
    case kSelectApplyTab:
      return widget_->switchApplyListTab();
    case kApplicationsDecided:
      // The panel shows the new count at once, without waiting for the model; the same payload
      // then goes on to the model.
      widget_->showApplyCount(NumberOf(value, "current_apply_count"));
      return sendAction(right_action::kDealApplyTalk, value);
    default:
      // Pairs each event with the action it stands for, and passes the payload along as it came.
      // Polling takes this path too: kPoll becomes kMeetingUpdate. A new event that merely has to
      // reach the model needs a pair here, while one that changes the panel needs a case above.
      return forward(code, value,
                     {{kReordered, right_action::kUpdateOnlineMemberListAfterDragDrop},
                      {kCallMember, right_action::kCallMembers},
                      {kAllCameras, right_action::kAllMembersVideoOpen},
                      {kAllMicrophones, right_action::kAllMembersMicroMute},
                      {kAllWatch, right_action::kAllWatchHim},
                      {kWatch, right_action::kWatchHim},
                      {kMicrophone, right_action::kMemberMicrophone},
                      {kCamera, right_action::kMemberCamera},
                      {kSetHost, right_action::kMemberSetMaster},
                      {kRemove, right_action::kMemberRemove},
                      {kPoll, right_action::kMeetingUpdate},
                      {kRangOut, right_action::kCallingOut},
                      {kCallAll, right_action::kCallingAll},
                      {kSort, right_action::kSortAll}});
  }
}

}  // namespace client_mirel
