// How the time that a member list holds the GUI thread grows with the size of the meeting.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "Model/feed_client.h"
#include "manager/member_roster.h"

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kRounds = 201;
constexpr double kMaxGrowth = 15;
constexpr Milliseconds kMaxHold{50};

/// A meeting in which a tenth of the members is being called.
class Meeting {
 public:
  explicit Meeting(int size) : members_(size) {
    for (int i = 0; i < size; ++i) {
      OVUISDK::OVUISDKMeetingMember& member = members_[i];
      member.user_id = std::to_string(100000 + i);
      member.display_name = "Member " + member.user_id;
      member.member_uuid = "6F1C2A9E-57B3-4D08-9A41-000000" + member.user_id;
      member.accept_status = i % 10 == 9 ? "calling" : "online";
      order_.push_back(member.user_id);
      if (member.accept_status != "online") continue;
      OVFeedClient& client = clients_.emplace_back();
      client.key = member.member_uuid;
      roster_.Announce(&client, marks_);
      roster_.AddOnline(&client);
    }
  }

  /// Times one list in a new order and one sort message.
  void MergeAndOrder() {
    std::shuffle(members_.begin(), members_.end(), random_);
    std::shuffle(order_.begin(), order_.end(), random_);
    const auto start = std::chrono::steady_clock::now();
    if (roster_.checkMemberlistChange(members_)) roster_.Merge(members_, marks_);
    roster_.ReorderByUserIds(order_);
    const Milliseconds time = std::chrono::steady_clock::now() - start;
    sorted_times_.insert(std::upper_bound(sorted_times_.begin(), sorted_times_.end(), time), time);
  }

  Milliseconds median() const { return sorted_times_[sorted_times_.size() / 2]; }
  Milliseconds worst() const { return sorted_times_.back(); }

 private:
  const client_mirel::MemberMarks marks_{true, false, false, "100000"};
  std::deque<OVFeedClient> clients_;
  client_mirel::MemberRoster roster_;
  std::vector<OVUISDK::OVUISDKMeetingMember> members_;
  std::vector<std::string> order_;
  std::mt19937 random_{1};
  std::vector<Milliseconds> sorted_times_;
};

}  // namespace

int main() {
  Meeting small(100);
  Meeting large(1000);
  // In turns, so that both meet the same load on the machine.
  for (int round = 0; round < kRounds; ++round) {
    small.MergeAndOrder();
    large.MergeAndOrder();
  }
  const double growth = large.median() / small.median();
  std::printf("merge and order: 100 members %.3f ms, 1000 members %.3f ms\n", small.median().count(),
              large.median().count());
  std::printf("growth %.1f (at most %.0f), longest hold %.1f ms (at most %.0f)\n", growth, kMaxGrowth,
              large.worst().count(), kMaxHold.count());
  return growth <= kMaxGrowth && large.worst() <= kMaxHold ? 0 : 1;
}
