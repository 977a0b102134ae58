#include "view/meeting_window/child_view_factory.h"

#include "view/controls/main_meeting_tool_bar_view.h"
#include "view/meeting_window/window_events.h"
#include "view/video_area/main_meeting_center_view.h"
#include "view/video_area/main_meeting_live_shadow_view.h"
#include "view/video_area/main_meeting_share_view.h"

namespace client_mirel {

ChildViewFactory::ChildViewFactory() {
  registerType<MainMeetingCenterView>(child_view::kCenter);
  registerType<MainMeetingShareView>(child_view::kShare);
  registerType<MainMeetingLiveShadowView>(child_view::kLiveShadow);
  registerType<MainMeetingToolBarView>(child_view::kToolBar);
}

}  // namespace client_mirel
