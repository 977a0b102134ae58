#include "manager/main_meeting_manager.h"
#include "manager/meeting_config_keys.h"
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

OpenScreenKind MainMeetingManager::showMeetingLive(const OVUISDK::OVUISDKLiveDetail& detail) {
  if (b_live_shown_) return kOpenLiveWindow;
  b_live_shown_ = true;
  live_detail_ = detail;
  last_layout_info_.clear();
  ShowLiveWindow(detail);
  return kNoOpenScreen;
}

void MainMeetingManager::cefOpenAppList(const OVUISDK::OVUISDKLiveDetail& detail) { ShowLiveWindow(detail); }

VariantPtr MainMeetingManager::getMeetingLiveInitInfo() {
  tellHost(&HostCallback::OnJoinLive, live_detail_.live_url, live_detail_.live_text_2,
           live_detail_.live_text_1);
  return MakeVariantMap({{"meeting_topic", live_detail_.live_topic},
                         {"master_name", live_detail_.live_host_name},
                         {"live_num", live_detail_.live_num}});
}

void MainMeetingManager::exitLive() {
  tellHost(&HostCallback::OnLeaveLive, live_detail_.live_url, live_detail_.live_text_2,
           live_detail_.live_text_1);
  live_detail_.live_url.clear();
  live_detail_.live_code.clear();
  clearLiveRegisterCallBack();
  b_live_shown_ = false;
  last_layout_info_.clear();
}

void MainMeetingManager::actionMeetingLiveConfig(const ConfigMessage& message) {
  using namespace MeetingConfigKeys;
  if (message.key == kMeetingEnd || (message.key == kMeetingToLive && message.value == kOff)) {
    notifyLiveEnd(nullptr);
  } else if (message.key == kLiveUserNum) {
    notifyUpdateLiveNum(MakeVariantMap({{"live_num", message.value}}));
  }
}

void MainMeetingManager::hangupLive(const std::string& live_url) {
  if (live_url == live_detail_.live_url) notifyLivehangUp(nullptr);
}

void MainMeetingManager::liveNavigatUrl() {
  if (live_detail_.live_url.empty()) return;
  tellHost(&HostCallback::OnLiveNavigateUrl, live_detail_.live_url);
}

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
