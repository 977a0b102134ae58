/*
 * Checks how MemberOrder rearranges the roster and when it reports the result. A drag or the
 * host's list changes the roster at once and marks views for refresh in updates_, while the joined
 * user ids reach sent_ only after a pause, so tests of the sending have to run the event loop.
 */
#include "manager/meeting_rules/member_order.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "rules/online_roster.h"
#include "support/ui.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Short enough to wait out in a test; it is passed to MemberOrder as its pause.
constexpr std::chrono::milliseconds kShortDelay{20};

/// Members 1 to 4 are online, in that order.
class MemberOrderTest : public testing::Test {
 protected:
  MemberOrderTest() { members_.Online(4); }
  OVFeedClient* Client(int number) { return members_.Client(number); }

  OnlineRoster members_;
  PendingUpdates updates_;
  std::vector<std::string> sent_;
  MemberOrder order_{members_.roster, updates_,
                     [this](const std::string& user_ids) { sent_.push_back(user_ids); }, kShortDelay};
};

TEST_F(MemberOrderTest, DraggingMovesAtOnceAndTheOrderGoesOutOnceThePauseHasPassed) {
  // From 1,2,3,4 the first drag gives 3,1,2,4 and the second gives 2,4,3,1. Dragged members go to
  // the front in the order given.
  order_.Dragged({Client(3)});
  order_.Dragged({Client(2), Client(4)});
  EXPECT_THAT(UserIds(members_.roster.online()), ElementsAre("2", "4", "3", "1"));
  EXPECT_TRUE(updates_.center_refresh_);
  EXPECT_THAT(sent_, IsEmpty());
  ASSERT_TRUE(test_support::ProcessEventsUntil([&] { return !sent_.empty(); }));
  // Two drags within the pause produce one message, with the final order.
  EXPECT_THAT(sent_, ElementsAre("2,4,3,1"));
}

TEST_F(MemberOrderTest, StoppingDropsAnOrderNotSentYet) {
  order_.Dragged({Client(4)});
  order_.stopNotifySortTimer();
  // Twice the delay, in which the order would have gone out.
  EXPECT_FALSE(test_support::ProcessEventsUntil([&] { return !sent_.empty(); }, 2 * kShortDelay));
}

TEST_F(MemberOrderTest, TheHostsOrderPutsTheNamedMembersFirst) {
  // The id that matches no member is skipped, and the unnamed members 1 and 3 follow in their
  // earlier order.
  order_.Take({"4", "unknown", "2"});
  EXPECT_THAT(UserIds(members_.roster.online()), ElementsAre("4", "2", "1", "3"));
  EXPECT_TRUE(updates_.right_bar_refresh_ && updates_.center_refresh_);
}

}  // namespace
}  // namespace client_mirel
