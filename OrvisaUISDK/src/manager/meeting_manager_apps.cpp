#include "manager/main_meeting_manager.h"
#include "manager/payload.h"

namespace client_mirel {

void MainMeetingManager::getThirdPartyAppsImage() {
  // A copy, since the host may answer from inside its callback.
  const std::vector<OVUISDK::ThirdAppInfo> apps = meeting_config_.third_apps;
  for (const OVUISDK::ThirdAppInfo& app : apps) tellHost(&HostCallback::OnGetThirdAppsImage, app);
}

void MainMeetingManager::updateThirdAppImage(const std::string& icon, const std::string& image_path) {
  for (OVUISDK::ThirdAppInfo& app : meeting_config_.third_apps) {
    if (app.icon == icon) app.icon_path = image_path;
  }
  notifyUpdateThirdAppImageCallBack(MakeVariantMap({{"app_icon", icon}, {"app_pic", image_path}}));
}

void MainMeetingManager::openThirdApp(const std::string& app_url) {
  tellHost(&HostCallback::OnOpenThirdApp, app_url);
}

}  // namespace client_mirel
