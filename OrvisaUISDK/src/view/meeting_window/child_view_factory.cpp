/*
 * Binds each name in child_view to the class built for it, so the meeting window can create its
 * children without knowing their types. The constructor registers everything, which makes a
 * factory usable at once. A new child needs a line here and a row in the window's kChildren table.
 */
#include "view/meeting_window/child_view_factory.h"

#include "view/controls/main_meeting_tool_bar_view.h"
#include "view/controls/main_meeting_tool_panel_view.h"
#include "view/controls/meeting_third_party_view.h"
#include "view/meeting_window/window_events.h"
#include "view/member_panel/main_meeting_right_view.h"
#include "view/video_area/main_meeting_center_view.h"
#include "view/video_area/main_meeting_live_shadow_view.h"
#include "view/video_area/main_meeting_share_view.h"

namespace client_mirel {

ChildViewFactory::ChildViewFactory() {
  registerType<MainMeetingCenterView>(child_view::kCenter);
  registerType<MainMeetingShareView>(child_view::kShare);
  registerType<MainMeetingLiveShadowView>(child_view::kLiveShadow);
  registerType<MainMeetingToolBarView>(child_view::kToolBar);
  registerType<MainMeetingToolPanelView>(child_view::kToolPanel);
  registerType<MainMeetingRightView>(child_view::kRight);
  registerType<MeetingThirdPartyView>(child_view::kThirdParty);
}

}  // namespace client_mirel
