#include "manager/meeting_rules/member_order.h"

#include <utility>

#include "Model/feed_client.h"

namespace client_mirel {

MemberOrder::MemberOrder(MemberRoster& roster, PendingUpdates& updates,
                         std::function<void(const std::string&)> send, std::chrono::milliseconds send_delay)
    : roster_(roster), updates_(updates), send_(std::move(send)) {
  sort_timer_.setInterval(send_delay);
  sort_timer_.setSingleShot(true);
  sort_timer_.callOnTimeout([this] { notifySortMembers(); });
}

void MemberOrder::Dragged(const MemberRoster::Clients& order) {
  roster_.Reorder(order);
  updates_.center_refresh_ = true;
  startNotifySortTimer();
}

void MemberOrder::Take(const std::vector<std::string>& user_ids) {
  roster_.ReorderByUserIds(user_ids);
  updates_.right_bar_refresh_ = updates_.center_refresh_ = true;
}

void MemberOrder::notifySortMembers() {
  std::string user_ids;
  for (const OVFeedClient* client : roster_.online()) {
    if (!user_ids.empty()) user_ids += ',';
    user_ids += client->memberUserId;
  }
  send_(user_ids);
}

}  // namespace client_mirel
