#include "manager/meeting_rules/member_order.h"

#include <gmock/gmock.h>

#include <deque>
#include <string>
#include <vector>

#include "Model/feed_client.h"
#include "control/members.h"
#include "support/ui.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::chrono::milliseconds kShortDelay{20};

/// Members 1 to 4 are online, in that order.
class MemberOrderTest : public testing::Test {
 protected:
  MemberOrderTest() {
    std::vector<MemberRoster::Member> members;
    for (int number = 1; number <= 4; ++number) {
      OVFeedClient* client = &clients_.emplace_back();
      client->key = Member(number).member_uuid;
      roster_.Announce(client, marks_);
      roster_.AddOnline(client);
      members.push_back(Member(number));
    }
    roster_.Merge(members, marks_);
  }
  OVFeedClient* Client(int number) { return roster_.getClientWithUserId(std::to_string(number)); }

  std::deque<OVFeedClient> clients_;
  MemberMarks marks_;
  MemberRoster roster_;
  PendingUpdates updates_;
  std::vector<std::string> sent_;
  MemberOrder order_{roster_, updates_, [this](const std::string& user_ids) { sent_.push_back(user_ids); },
                     kShortDelay};
};

TEST_F(MemberOrderTest, DraggingMovesAtOnceAndTheOrderGoesOutOnceThePauseHasPassed) {
  order_.Dragged({Client(3)});
  order_.Dragged({Client(2), Client(4)});
  EXPECT_THAT(UserIds(roster_.online()), ElementsAre("2", "4", "3", "1"));
  EXPECT_TRUE(updates_.center_refresh);
  EXPECT_THAT(sent_, IsEmpty());
  ASSERT_TRUE(test_support::ProcessEventsUntil([&] { return !sent_.empty(); }));
  EXPECT_THAT(sent_, ElementsAre("2,4,3,1"));
}

TEST_F(MemberOrderTest, StoppingDropsAnOrderNotSentYet) {
  order_.Dragged({Client(4)});
  order_.Stop();
  // Twice the delay, in which the order would have gone out.
  EXPECT_FALSE(test_support::ProcessEventsUntil([&] { return !sent_.empty(); }, 2 * kShortDelay));
}

TEST_F(MemberOrderTest, TheHostsOrderPutsTheNamedMembersFirst) {
  order_.Take({"4", "unknown", "2"});
  EXPECT_THAT(UserIds(roster_.online()), ElementsAre("4", "2", "1", "3"));
  EXPECT_TRUE(updates_.right_bar_refresh && updates_.center_refresh);
}

}  // namespace
}  // namespace client_mirel
