#include "manager/main_meeting_manager.h"
#include "manager/payload.h"
#include "meeting_application/meeting_application.h"

namespace client_mirel {
namespace {

constexpr char kLiveLinkPrefix[] = "vantor://vantorclient/action/avmeeting/live?meetingUuid=";

void ShowLiveWindow(const OVUISDK::OVUISDKLiveDetail& detail) {
  const std::intptr_t window_id = detail.live_view_kind;
  MeetingApplication::Instance().showLiveView(reinterpret_cast<void*>(window_id));
}

}  // namespace

LiveRule::Effects MainMeetingManager::liveEffects() {
  using Event = LiveRule::ViewerEvent;
  return {
      &ShowLiveWindow,
      [this](Event event, const VariantPtr& payload) {
        if (event == Event::kEnded) notifyLiveEnd(payload);
        if (event == Event::kViewerCount) notifyUpdateLiveNum(payload);
        if (event == Event::kHungUp) notifyLivehangUp(payload);
      },
      [this] { clearLiveRegisterCallBack(); },
      [this] { layout_upload_.Forget(); },
  };
}

OpenScreenKind MainMeetingManager::showMeetingLive(const OVUISDK::OVUISDKLiveDetail& detail) {
  return live_.Open(detail) ? kNoOpenScreen : kOpenLiveWindow;
}

void MainMeetingManager::cefOpenAppList(const OVUISDK::OVUISDKLiveDetail& detail) { ShowLiveWindow(detail); }

VariantPtr MainMeetingManager::getMeetingLiveInitInfo() { return live_.Join(); }

void MainMeetingManager::exitLive() { live_.Leave(); }

void MainMeetingManager::hangupLive(const std::string& live_url) { live_.HangUp(live_url); }

void MainMeetingManager::liveNavigatUrl() { live_.NavigateToUrl(); }

void MainMeetingManager::shareLiveUrl() {
  tellHost(&HostCallback::OnShareLiveUrl, kLiveLinkPrefix + meeting_config_.meeting_uuid);
}

void MainMeetingManager::setLiveLimits(const VariantPtr& request) {
  tellHost(&HostCallback::OnSetLiveLimits, meeting_config_.meeting_uuid,
           Entry(request, "action").asConstString());
}

void MainMeetingManager::ShowLiveVisiableRange(const OVUISDK::OVUISDKLiveVisiableRange& range) {
  MeetingApplication::Instance().showLiveVisiableRange(MakeVariantMap(
      {{"b_limited", range.b_limited}, {"users", ToArray(range.users)}, {"cids", ToArray(range.cids)}}));
}

}  // namespace client_mirel
