// How the time that a member list holds the GUI thread grows with the size of the meeting.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Model/feed_client.h"
#include "manager/member_roster.h"

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kRounds = 101;
constexpr double kMaxGrowth = 15;
constexpr Milliseconds kMaxHold{50};

struct Result {
  Milliseconds median;
  Milliseconds worst;
};

/// Each round is one list in a new order, of which a tenth is absent, and one sort message.
Result MergeAndOrder(int size) {
  client_mirel::MemberRoster roster;
  const client_mirel::MemberMarks marks{true, false, false, "100000"};
  std::vector<std::unique_ptr<OVFeedClient>> clients;
  std::vector<OVUISDK::OVUISDKMeetingMember> members(size);
  std::vector<std::string> order;
  for (int i = 0; i < size; ++i) {
    OVUISDK::OVUISDKMeetingMember& member = members[i];
    member.user_id = std::to_string(100000 + i);
    member.display_name = "Member " + member.user_id;
    member.member_uuid = "6F1C2A9E-57B3-4D08-9A41-000000" + member.user_id;
    member.accept_status = i % 10 == 9 ? "calling" : "online";
    order.push_back(member.user_id);
    if (member.accept_status != "online") continue;
    OVFeedClient* client = clients.emplace_back(std::make_unique<OVFeedClient>()).get();
    client->key = member.member_uuid;
    roster.Announce(client, marks);
    roster.AddOnline(client);
  }

  std::mt19937 random(1);
  std::vector<Milliseconds> times;
  for (int round = 0; round < kRounds; ++round) {
    std::shuffle(members.begin(), members.end(), random);
    std::shuffle(order.begin(), order.end(), random);
    const auto start = std::chrono::steady_clock::now();
    if (roster.checkMemberlistChange(members)) roster.Merge(members, marks);
    roster.ReorderByUserIds(order);
    times.push_back(std::chrono::steady_clock::now() - start);
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

}  // namespace

int main() {
  const Result small = MergeAndOrder(100);
  const Result large = MergeAndOrder(1000);
  const double growth = large.median / small.median;
  std::printf("merge and order: 100 members %.3f ms, 1000 members %.3f ms\n", small.median.count(),
              large.median.count());
  std::printf("growth %.1f (at most %.0f), longest hold %.1f ms (at most %.0f)\n", growth, kMaxGrowth,
              large.worst.count(), kMaxHold.count());
  return growth <= kMaxGrowth && large.worst <= kMaxHold ? 0 : 1;
}
