#pragma once

#include <functional>
#include <string>

#include "OrvisaUISDK/meeting_records.h"
#include "base_view/variant.h"
#include "manager/meeting_rules/host_link.h"

namespace client_mirel {

/// The one live broadcast that the user watches. GUI thread only.
class LiveRule {
 public:
  enum class ViewerEvent { kEnded, kViewerCount, kHungUp };

  struct Effects {
    std::function<void(const OVUISDK::OVUISDKLiveDetail& detail)> show_window;
    std::function<void(ViewerEvent event, const VariantPtr& payload)> tell_viewers;
    /// The broadcast's screens have gone, and their subscribers with them.
    std::function<void()> forget_viewers;
    /// The next layout upload goes out even if unchanged.
    std::function<void()> forget_layout;
  };

  LiveRule(HostLink host, Effects effects);

  /// False, and no change, while another broadcast is open.
  bool Open(const OVUISDK::OVUISDKLiveDetail& detail);
  /// The live window's first data. Also tells the host that the broadcast is
  /// being joined.
  VariantPtr Join();
  void Leave();
  /// A configuration message from the host application; `extra` is the code of
  /// what it concerns.
  void actionMeetingLiveConfig(const std::string& key, const std::string& value, const std::string& extra);
  /// The host ends the broadcast that `live_url` names.
  void HangUp(const std::string& live_url);
  void NavigateToUrl();

 private:
  HostLink host_;
  Effects effects_;
  OVUISDK::OVUISDKLiveDetail live_detail_;
  bool b_live_shown_ = false;
};

}  // namespace client_mirel
