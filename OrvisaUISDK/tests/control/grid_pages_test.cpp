/*
 * Checks which members the grid shows on which page and in what order. The tests change members,
 * pins, page or order and then call PollGrid, which gives a layout number, the id of the pinned
 * member and the ids on the page, as in "12:5:4 5 6 7", or "unchanged" if nothing differs.
 */
#include "manager/grid_pages.h"
#include "control/meeting_fixture.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using GridPagesTest = MeetingFixture;

TEST(PageCountTest, SpeakerModeHasThreeTilesOnItsFirstPage) {
  const struct {
    MeetingType type;
    std::size_t tiles;
    // A grid page holds 12 tiles, so 13 need two pages. In speaker mode the first page holds 3 and
    // later ones 12: 15 tiles fit on two pages and 16 need a third. No tiles still make one page.
    int pages;
  } kCases[] = {{kGridMode, 0, 1},    {kGridMode, 12, 1},    {kGridMode, 13, 2},   {kSpeakerMode, 3, 1},
                {kSpeakerMode, 4, 2}, {kSpeakerMode, 15, 2}, {kSpeakerMode, 16, 3}};
  for (const auto& row : kCases) EXPECT_EQ(PageCount(row.type, row.tiles), row.pages) << row.tiles;
}

TEST_F(GridPagesTest, MembersBeingCalledFollowThoseOnlineAcrossPages) {
  Enter(10, 5);
  EXPECT_EQ(PollGrid(), "12::1 2 3 4 5 6 7 8 9 10 11 12");
  EXPECT_EQ(PollGrid(), "unchanged");
  // The 15 members fill two pages, so a request for page 3 changes nothing.
  window_->Act(main_action::kPageChangeMeetingClients, {{"current_page", 3}});
  EXPECT_EQ(PollGrid(), "unchanged");
  window_->Act(main_action::kPageChangeMeetingClients, {{"current_page", 2}});
  EXPECT_EQ(PollGrid(), "12::13 14 15");
  // Member 2 is on the first page, out of sight now, so its stream is marked for closing.
  EXPECT_TRUE(Client(2)->b_close_stream_);
}

TEST_F(GridPagesTest, ThePageFallsBackWhenItsLastMemberLeaves) {
  Enter(13);
  manager().pageChanged(2);
  window_->Act(main_action::kMeetingUpdate);
  service().NotifyRemoveClient(Client(5));
  window_->Act(main_action::kMeetingUpdate);
  // The repeated update adds no text, because the page info has not changed since the one before.
  window_->Act(main_action::kMeetingUpdate);

  EXPECT_THAT(window_->TakeTexts(property::kUpdateMeetingInfo),
              ElementsAre("{current_page:2; total_page:2; }", "{current_page:1; total_page:1; }"));
  EXPECT_EQ(PollGrid(), "12::1 2 3 4 6 7 8 9 10 11 12 13");
  EXPECT_THAT(Toasts(), ElementsAre("Name 5 left"));
  EXPECT_THAT(host_.Calls(), ElementsAre("OnRequestMemberList", "OnAppliedMemberList|id"));
}

TEST_F(GridPagesTest, ThePinForEveryoneBeatsTheLocalOneUntilItsMemberLeaves) {
  config_.all_member_speech = true;
  config_.lock_user_id = "5";
  Enter(5, 2);
  panel_->Act(right_action::kWatchHim, {{"user_id", "2"}, {"watch_him", true}});
  EXPECT_EQ(PollGrid(), "0:5:1 2 3");
  EXPECT_EQ(Client(5)->pinState, OVFeedClient::kPinForEveryone);
  EXPECT_EQ(Client(2)->pinState, OVFeedClient::kPinNone);
  manager().pageChanged(2);
  // The first speaker page showed 1 to 3, so the second goes on with 4.
  EXPECT_EQ(PollGrid(), "12:5:4 5 6 7");

  service().NotifyRemoveClient(Client(5));
  EXPECT_EQ(PollGrid(), "12:2:4 6 7");
  EXPECT_EQ(Client(2)->pinState, OVFeedClient::kPinWatchedLocally);
}

TEST_F(GridPagesTest, ANewAvatarOutlastsTheRefreshOfTheGrid) {
  Enter(2);
  manager().updateAvatarImage("2", "new.png");
  EXPECT_EQ(PollGrid(), "2::1 2");
  EXPECT_EQ(Client(2)->avatar, "new.png");
}

TEST_F(GridPagesTest, APartialOrderFromTheHostLosesNobody) {
  Enter(4);
  // Empty entries, the second 3 and the unknown 9 are skipped; 1 and 4, which the host left out,
  // follow in their old order.
  Receive("sortMember", "3,,3,9,2,");
  EXPECT_EQ(PollGrid(), "6::3 2 1 4");
}

TEST_F(GridPagesTest, SeveralDragsAreReportedAsOneOrder) {
  config_.host_user_id = "1";
  Enter(3);
  for (const int first : {2, 3}) {
    panel_->Act(right_action::kUpdateOnlineMemberListAfterDragDrop,
                {{"online_array", VariantArray{Client(first), Client(1)}}});
  }
  // The report is delayed, so that both drags end in a single message with the final order.
  EXPECT_THAT(host_.Calls(), IsEmpty());
  ASSERT_TRUE(test_support::ProcessEventsUntil([this] { return host_.Heard("OnUpdateMeetingConfig"); }));
  EXPECT_THAT(host_.Calls("OnUpdateMeetingConfig"),
              ElementsAre("OnUpdateMeetingConfig|room||sortMember|3,1,2|"));
}

}  // namespace
}  // namespace client_mirel
