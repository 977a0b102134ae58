#pragma once

#include <string>
#include <vector>

#include "OrvisaUISDK/meeting_records.h"
#include "manager/meeting_rules/pending_updates.h"

class OVFeedClient;

namespace client_mirel {

class MemberRoster;

/// Who hosts the meeting, and whether that is the user. GUI thread only.
class HostRole {
 public:
  struct Handover {
    bool was_host = false;
    /// The online participants who host now, as they are displayed.
    std::vector<std::string> host_names;
  };

  HostRole(const MemberRoster& roster, PendingUpdates& updates);

  bool isMaster() const { return b_master_; }
  const std::string& masterName() const { return master_name_; }

  void TakeFromConfig(const OVUISDK::OVUISDKMeetingConfig& config);
  /// Marks every online participant and the user's own. The host's name stays as it was when the
  /// member list does not know the new host.
  Handover HandTo(const std::string& new_host, const std::string& own_user_id, OVFeedClient& own);

 private:
  const MemberRoster& roster_;
  PendingUpdates& updates_;
  bool b_master_ = false;
  std::string master_user_id_;
  std::string master_name_;
};

}  // namespace client_mirel
