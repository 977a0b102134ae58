#include "manager/meeting_rules/host_role.h"

#include <utility>

#include "Model/feed_client.h"
#include "manager/member_roster.h"

namespace client_mirel {

HostRole::HostRole(const MemberRoster& roster, PendingUpdates& updates)
    : roster_(roster), updates_(updates) {}

void HostRole::TakeFromConfig(const OVUISDK::OVUISDKMeetingConfig& config) {
  host_user_id_ = config.host_user_id;
  host_name_ = config.host_name;
  is_host_ = host_user_id_ == config.user_id;
}

HostRole::Handover HostRole::HandTo(const std::string& new_host, const std::string& own_user_id,
                                    OVFeedClient& own) {
  Handover handover;
  handover.was_host = host_user_id_ == own_user_id;
  host_user_id_ = new_host;
  is_host_ = new_host == own_user_id;
  if (std::string name = roster_.getUserNameById(new_host); !name.empty()) host_name_ = std::move(name);

  for (OVFeedClient* client : roster_.online()) {
    client->isHost = client->memberUserId == new_host;
    if (client->isHost) handover.host_names.push_back(client->ClientDispaly());
  }
  own.isHost = is_host_;
  updates_.right_bar_update_ = updates_.center_update_ = true;
  return handover;
}

}  // namespace client_mirel
