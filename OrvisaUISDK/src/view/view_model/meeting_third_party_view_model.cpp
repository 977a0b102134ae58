/*
 * Serves the apps popup: it publishes the initial app list, then relays picture updates, and hands
 * a chosen app's address to the manager to open.
 */
#include "view/view_model/meeting_third_party_view_model.h"

#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

bool MeetingThirdPartyViewModel::dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) {
  using namespace third_party_action;
  switch (id) {
    case kInit:
      // Published before subscribing, so on the first kInit the list precedes any picture update.
      publish(property::kAppsInit, manager.getMeetingThirdPartyAppsInit());
      registerMeetingManager(manager);
      return true;
    case kOpenThirdApp:
      manager.openThirdApp(Entry(payload, "app_url").asConstString());
      return true;
    default:
      return false;
  }
}

void MeetingThirdPartyViewModel::registerMeetingManager(MainMeetingManager& manager) {
  manager.regUpdateThirdAppImageCallBack(publisher(property::kUpdateAppPic));
}

}  // namespace client_mirel
