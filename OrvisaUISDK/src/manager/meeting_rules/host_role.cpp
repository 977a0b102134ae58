#include "manager/meeting_rules/host_role.h"

#include <utility>

#include "Model/feed_client.h"
#include "manager/member_roster.h"

namespace client_mirel {

HostRole::HostRole(const MemberRoster& roster, PendingUpdates& updates)
    : roster_(roster), updates_(updates) {}

void HostRole::TakeFromConfig(const OVUISDK::OVUISDKMeetingConfig& config) {
  master_user_id_ = config.host_user_id;
  master_name_ = config.host_name;
  b_master_ = master_user_id_ == config.user_id;
}

HostRole::Handover HostRole::HandTo(const std::string& new_host, const std::string& own_user_id,
                                    OVFeedClient& own) {
  Handover handover;
  handover.was_host = master_user_id_ == own_user_id;
  master_user_id_ = new_host;
  b_master_ = new_host == own_user_id;
  if (std::string name = roster_.getUserNameById(new_host); !name.empty()) master_name_ = std::move(name);

  for (OVFeedClient* client : roster_.online()) {
    client->isHost = client->memberUserId == new_host;
    if (client->isHost) handover.host_names.push_back(client->ClientDispaly());
  }
  own.isHost = b_master_;
  updates_.right_bar_update_ = updates_.center_update_ = true;
  return handover;
}

}  // namespace client_mirel
