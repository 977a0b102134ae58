#pragma once

#include <functional>
#include <optional>
#include <string>

#include "manager/meeting_rules/grid_rule.h"
#include "manager/meeting_rules/host_link.h"

class OVFeedClient;

namespace client_mirel {

class SharingRule;

/// The layout from which the host application composes the picture of a broadcast or a recording.
/// The meeting's host uploads it whenever it changes. GUI thread only.
class LayoutUpload {
 public:
  /// `fill` copies the host's record of a participant into it.
  LayoutUpload(GridRule& grid, SharingRule& sharing, HostLink host, std::function<void(OVFeedClient*)> fill);

  /// Empty when the current page has nobody online. `wrap` asks for the form that travels inside
  /// a configuration message.
  std::string getMeetingLayoutInfo(bool wrap);
  /// A page of nothing but members who are being called would make an empty picture, so this goes
  /// back to the first page.
  std::string ForBroadcast();
  /// `broadcast` tells whether the meeting is broadcast or recorded; without it nothing goes out.
  void Upload(const std::string& tag, bool even_if_unchanged, bool broadcast, bool is_host);
  /// Where the user's camera picture goes beside the user's own share; nothing while nobody shares.
  void updateShareCameraStatus(const std::string& own_user_id);
  /// The next upload goes out even if unchanged.
  void Forget() { last_layout_info_.clear(); }

 private:
  std::optional<GridRule::Page> getCurrentClientsNoCalling();

  GridRule& grid_;
  SharingRule& sharing_;
  HostLink host_;
  std::function<void(OVFeedClient*)> fill_;
  std::string last_layout_info_;
};

}  // namespace client_mirel
