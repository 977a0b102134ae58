#include "manager/meeting_rules/live_rule.h"

#include <utility>

#include "manager/meeting_config_keys.h"

namespace client_mirel {

using HostCallback = OVUISDK::OVUISDKMeetingCallBack;

LiveRule::LiveRule(HostLink host, Effects effects) : host_(host), effects_(std::move(effects)) {}

bool LiveRule::Open(const OVUISDK::OVUISDKLiveDetail& detail) {
  if (b_live_shown_) return false;
  b_live_shown_ = true;
  live_detail_ = detail;
  effects_.forget_layout();
  effects_.show_window(detail);
  return true;
}

VariantPtr LiveRule::Join() {
  host_.Tell(&HostCallback::OnJoinLive, live_detail_.live_url, live_detail_.live_text_2,
             live_detail_.live_text_1);
  return MakeVariantMap({{"meeting_topic", live_detail_.live_topic},
                         {"master_name", live_detail_.live_host_name},
                         {"live_num", live_detail_.live_num}});
}

void LiveRule::Leave() {
  host_.Tell(&HostCallback::OnLeaveLive, live_detail_.live_url, live_detail_.live_text_2,
             live_detail_.live_text_1);
  live_detail_.live_url.clear();
  live_detail_.live_code.clear();
  effects_.forget_viewers();
  b_live_shown_ = false;
  effects_.forget_layout();
}

void LiveRule::actionMeetingLiveConfig(const std::string& key, const std::string& value,
                                       const std::string& extra) {
  using namespace MeetingConfigKeys;
  if (extra != live_detail_.live_code) return;
  if (key == kMeetingEnd || (key == kMeetingToLive && value == kOff)) {
    effects_.tell_viewers(ViewerEvent::kEnded, nullptr);
  } else if (key == kLiveUserNum) {
    effects_.tell_viewers(ViewerEvent::kViewerCount, MakeVariantMap({{"live_num", value}}));
  }
}

void LiveRule::HangUp(const std::string& live_url) {
  if (live_url == live_detail_.live_url) effects_.tell_viewers(ViewerEvent::kHungUp, nullptr);
}

void LiveRule::NavigateToUrl() {
  if (!live_detail_.live_url.empty()) host_.Tell(&HostCallback::OnLiveNavigateUrl, live_detail_.live_url);
}

}  // namespace client_mirel
