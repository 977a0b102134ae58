/*
 * Fills the view model factory with a creator for each name by which a screen can ask for its
 * model. Registration only stores the creators, and a model is built when its creator runs. The
 * names are plain strings that have to match the ones the screens use, so a renamed class does not
 * by itself change its key.
 */
#include "base_view/base_router.h"
#include "view/view_model/main_meeting_center_view_model.h"
#include "view/view_model/main_meeting_loading_view_model.h"
#include "view/view_model/main_meeting_right_view_model.h"
#include "view/view_model/main_meeting_share_view_model.h"
#include "view/view_model/main_meeting_view_live_model.h"
#include "view/view_model/main_meeting_view_model.h"
#include "view/view_model/meeting_third_party_view_model.h"
#include "view/view_model/meeting_tool_bar_view_model.h"
#include "view/view_model/meeting_tool_panel_view_model.h"
#include "view/view_model/video_conf_prepare_view_model.h"
#include "view/view_model/video_reserve_start_view_model.h"
#include "view/view_model/voip_actions.h"
#include "view/view_model/voip_calling_view_model.h"
#include "view/view_model/voip_view_model.h"

namespace client_mirel {

ViewModeFactory::ViewModeFactory() {
  // Written out by hand because this model is attached to the running meeting manager as soon as
  // it is built. With no current manager the model is still returned, just unattached.
  registerObjectCreator("MainMeetingLoadingViewModel", [] {
    auto model = std::make_shared<MainMeetingLoadingViewModel>();
    if (const auto manager = MainMeetingManager::current()) model->registerMeetingManager(*manager);
    return model;
  });
  registerType<MainMeetingViewModel>("MainMeetingViewModel");
  registerType<MainMeetingCenterViewModel>("MainMeetingCenterViewModel");
  // Two names lead to the same class, so a screen using either gets the same behaviour.
  registerType<MainMeetingCenterViewModel>("MainMeetingCenterNewViewModel");
  registerType<VideoConfPrepareViewModel>("VideoConfPrepareViewModel");
  registerType<VideoReserveStartViewModel>("VideoReserveStartViewModel");
  registerType<MeetingToolBarViewModel>("MeetingToolBarViewModel");
  registerType<MeetingToolPanelViewModel>("MeetingToolPanelViewModel");
  registerType<MainMeetingRightViewModel>("MainMeetingRightViewModel");
  registerType<MainMeetingShareViewModel>("MainMeetingShareViewModel");
  registerType<MainMeetingViewLiveModel>("MainMeetingViewLiveModel");
  registerType<MeetingThirdPartyViewModel>("MeetingThirdPartyViewModel");
  // The call models take their keys from shared constants, so code that uses the constant cannot
  // drift from the key here.
  registerType<VoipCallingViewModel>(kVoipCallingViewModel);
  registerType<VoipViewModel>(kVoipViewModel);
}

}  // namespace client_mirel
