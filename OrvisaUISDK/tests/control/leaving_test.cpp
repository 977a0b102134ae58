/*
 * Ends meetings in various ways and checks what the host and the view models hear about it. A test
 * enters a room through the fixture, raises a service notice, a config message or a window action,
 * then compares the recorded calls and properties. Leave notices act through the event loop, so
 * processEvents comes before the checks. Several tests then start a second meeting, or repeat the
 * ending, to show that nothing of the first is carried over or reported twice.
 */
#include <thread>

#include "control/meeting_fixture.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using LeavingTest = MeetingFixture;

TEST_F(LeavingTest, EachLeaveCodeTellsTheHostWhatItShould) {
  const std::string left = "OnLeaveMeeting|room|0|leave by user click";
  const std::string reason = "OnLeaveRoomWithReason|1|room|";
  const struct {
    int code;
    // True means that the service pointer becomes null and that both view models get their leave
    // property exactly once.
    bool ends;
    // Compared whole and in order, so an empty list demands silence: code 1 ends the meeting
    // without any call to the host.
    std::vector<std::string> calls;
  } cases[] = {
      {0, false, {}},
      {12, false, {}},
      {1, true, {}},
      {3, true, {reason + "4|SignalRegisterFailed or ReconnectedFailed", left}},
      {6, true, {reason + "5|OVUISDKErrorCodeRoomFull", left}},
      {8, true, {reason + "0|why", "OnLeaveMeeting|room|0|OVConferenceLeaveCodeSpy"}},
      {13, true, {reason + "8|", left}},
      {15, true, {reason + "0|why", "OnLeaveMeeting|room|2|leave by hangUpAll"}},
      {42, true, {reason + "0|why", left}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.code);
    Enter(2);
    // The second notice must add nothing. It also dereferences the service again, so the first may
    // not tear it down before events are processed.
    for (int i = 0; i < 2; ++i) service().NotifyLeaveRoomWithReason(row.code, std::string("why"));
    QCoreApplication::processEvents();

    EXPECT_EQ(host_.Calls(), row.calls);
    EXPECT_EQ(manager().conferenceService() == nullptr, row.ends);
    EXPECT_EQ(window_->Take(property::kLeaveRoomReason).size(), row.ends ? 1U : 0U);
    EXPECT_EQ(panel_->Take(property::kRemoveClientBind).size(), row.ends ? 1U : 0U);
    // Codes 0 and 12 leave the meeting running, so it is ended here before the next row enters.
    window_->Act(main_action::kMeetingExit, {{"ret", 0}});
    CloseWindow();
  }
}

TEST_F(LeavingTest, AJoinWithoutATokenFailsOnceAndOnlyAfterItHasReturned) {
  config_.meeting_token.clear();
  Join();
  // The host must not be called back from inside its own start call; the failure waits for the
  // event loop.
  EXPECT_THAT(host_.Calls("OnLeave"), IsEmpty());
  ASSERT_TRUE(test_support::ProcessEventsUntil([this] { return host_.Heard("OnLeaveMeeting"); }));
  EXPECT_THAT(host_.Calls("OnLeave"),
              ElementsAre("OnLeaveRoomWithReason|1|room|0|", "OnLeaveMeeting|room|0|leave by user click"));
}

TEST_F(LeavingTest, NoticesOfTheLastMeetingDoNotReachTheNext) {
  Enter(2);
  // The references are taken on the test's thread, and the join ends the calls before the meeting
  // is left, while their effects are still waiting for processEvents.
  std::thread([client = Client(2), &old_service = service()] {
    old_service.NotifyNetWeak(client);
    old_service.NotifyRemoveClient(client);
    old_service.NotifyLeaveRoomWithReason(15, std::string());
  }).join();
  window_->Act(main_action::kMeetingExit, {{"ret", 0}});
  CloseWindow();

  // The new members have the same keys as the old ones, so a late removal of key-2 would show as a
  // missing tile.
  Enter(2);
  QCoreApplication::processEvents();
  EXPECT_THAT(host_.Calls(), IsEmpty());
  EXPECT_EQ(PollGrid(), "2::1 2");
}

TEST_F(LeavingTest, TheRulesOfTheLastMeetingDoNotBindTheNext) {
  Enter(2, 1);
  Receive("allNoTalk", "on");
  Receive("needApplyTalk", "on");
  Receive("meetingEnd", "");
  EXPECT_EQ(window_->Take(property::kMeetingFinished).size(), 1U);
  EXPECT_THAT(host_.Calls(), ElementsAre("OnLeaveMeeting|room|0|leave by user click"));
  CloseWindow();

  config_.host_user_id = "1";
  Join();
  EXPECT_FALSE(manager().getMeetingInitInfo()->at("b_need_apply_talk").asBool());
  EXPECT_EQ(manager().getMuteConfirmConfig(), "allow");
  EXPECT_EQ(manager().roster().getUserNameById("2"), "");
}

TEST_F(LeavingTest, EndingForEveryoneIgnoresTheServersEcho) {
  config_.host_user_id = "1";
  Enter(2);
  window_->Act(main_action::kMeetingHangup, {{"ret", kEndForEveryone}});
  // In the table above this code gives two host calls; after the user's own hang-up for everyone
  // it must give none.
  service().NotifyLeaveRoomWithReason(15, std::string());
  QCoreApplication::processEvents();
  Receive("meetingEnd", "");
  EXPECT_THAT(host_.Calls(), IsEmpty());

  for (int i = 0; i < 2; ++i) window_->Act(main_action::kMeetingExit, {{"ret", kEndForEveryone}});
  EXPECT_THAT(host_.Calls(), ElementsAre("OnLeaveMeeting|room|5|leave by user click"));
}

TEST_F(LeavingTest, TheUiMayQuitFromInsideAnEvent) {
  Enter(2);
  manager().regLeaveRoomWithReasonCallBack([](const VariantPtr&) { app().quit(); });
  service().NotifyLeaveRoomWithReason(1, std::string());
  QCoreApplication::processEvents();
  EXPECT_THAT(host_.Calls(), ElementsAre("OnUIQuit", "OnUIClosed"));
  // The fixture still holds the view, so its action must be refused rather than reach a destroyed
  // manager.
  EXPECT_FALSE(window_->Act(main_action::kMeetingUpdate));
  EXPECT_EQ(MainMeetingManager::current(), nullptr);
}

TEST_F(LeavingTest, AMalformedActionChangesNothing) {
  Enter(2);
  // The value is the text "0" where the other tests pass the number 0, and the type alone makes it
  // invalid.
  EXPECT_FALSE(window_->Act(main_action::kMeetingExit, {{"ret", "0"}}));
  EXPECT_FALSE(
      panel_->Act(right_action::kDealApplyTalk, {{"result", 1}, {"member_ids", VariantArray{"1", 2}}}));
  EXPECT_FALSE(panel_->Act(right_action::kMemberRemove));
  EXPECT_FALSE(window_->Act(5019));
  EXPECT_THAT(host_.Calls(), IsEmpty());
  EXPECT_NE(manager().conferenceService(), nullptr);
}

}  // namespace
}  // namespace client_mirel
