#include "manager/meeting_rules/meeting_session.h"

#include <gmock/gmock.h>

#include "support/ui.h"

namespace client_mirel {
namespace {

constexpr std::chrono::milliseconds kShortPeriod{10};

class MeetingSessionTest : public testing::Test {
 protected:
  int polls_ = 0;
  MeetingSession session_{[this] { ++polls_; }, kShortPeriod};
};

TEST_F(MeetingSessionTest, TheServiceJoinsOnceUntilTheRoomIsLeft) {
  EXPECT_FALSE(session_.JoinedOther("a"));
  EXPECT_TRUE(session_.BeginJoin("a"));
  EXPECT_FALSE(session_.BeginJoin("a"));
  EXPECT_FALSE(session_.BeginJoin("b"));
  EXPECT_FALSE(session_.JoinedOther("a"));
  EXPECT_TRUE(session_.JoinedOther("b"));
  session_.Clear();
  EXPECT_FALSE(session_.JoinedOther("b"));
  EXPECT_TRUE(session_.BeginJoin("b"));
}

TEST_F(MeetingSessionTest, AnEntryRequestLastsUntilWithdrawnOrTheRoomIsLeft) {
  EXPECT_FALSE(session_.joinRequested());
  session_.RequestJoin();
  session_.BeginJoin("a");
  EXPECT_TRUE(session_.joinRequested());
  session_.WithdrawJoin();
  EXPECT_FALSE(session_.joinRequested());
  EXPECT_TRUE(session_.JoinedOther("b")) << "withdrawing leaves the joined room alone";
  session_.RequestJoin();
  session_.Clear();
  EXPECT_FALSE(session_.joinRequested());
}

TEST_F(MeetingSessionTest, TheMemberListIsPolledOnlyWhileInTheRoom) {
  EXPECT_FALSE(session_.polling());
  session_.startUpdateInfoTimer();
  EXPECT_TRUE(session_.polling());
  ASSERT_TRUE(test_support::ProcessEventsUntil([&] { return polls_ >= 2; }));
  session_.Clear();
  EXPECT_FALSE(session_.polling());
}

}  // namespace
}  // namespace client_mirel
