/*
 * Checks the layout description that goes to the host application: the cells with position and
 * size, the mode, the page and the kind of source. The user hosts a recorded meeting; a poll of
 * the grid, an action on the share screen or a change of the camera then leads to
 * OnUploadLayoutInfo. Uploads returns the reports since its last use, so a test can check one
 * phase after another.
 */
#include <nlohmann/json.hpp>

#include "control/meeting_fixture.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class LayoutUploadTest : public MeetingFixture {
 protected:
  LayoutUploadTest() {
    config_.host_user_id = "1";
    config_.meeting_record = true;
  }

  std::vector<std::string> Uploads() {
    std::vector<std::string> uploads = host_.Calls("OnUploadLayoutInfo");
    // Cuts off the callback's name up to the first bar, so "OnUploadLayoutInfo|{...}|pc" becomes
    // "{...}|pc".
    for (std::string& upload : uploads) upload.erase(0, upload.find('|') + 1);
    // Drops the other recorded calls too, so those must be checked before Uploads is called.
    host_.Forget();
    return uploads;
  }

  static std::string Cell(int user, int position, int span = 1) {
    // The JSON library sorts the keys of an object by name, so the text does not depend on the
    // order written here.
    return nlohmann::json({{"userId", std::to_string(user)},
                           {"position", position},
                           {"w", span},
                           {"h", span},
                           {"sharingWindow", false}})
        .dump();
  }
};

TEST_F(LayoutUploadTest, APageIsUploadedOnceAndKeepsTheSizeOfTheWholeGrid) {
  Enter(14);
  manager().pageChanged(2);
  PollGrid();
  manager().pageChanged(2);
  PollGrid();
  // Members 13 and 14 take positions 0 and 1, but w and h stay 4 and 3. Choosing the same page
  // again brings no second upload.
  EXPECT_THAT(Uploads(), ElementsAre(R"({"cells":[)" + Cell(13, 0) + "," + Cell(14, 1) +
                                     R"(],"h":3,"mode":"grid","page":2,"w":4}|pc)"));
}

TEST_F(LayoutUploadTest, TheSpeakerFillsThreeColumnsAndTheOthersTheFourth) {
  Enter(3);
  switches_->Act(tool_panel_action::kMeetingToolSpeaker, {{"open_speaker", true}});
  panel_->Act(right_action::kAllWatchHim, {{"user_id", "2"}, {"all_watch", true}});
  PollGrid();
  // In a grid four wide the speaker covers 3 by 3 cells from position 0, and the last column has
  // positions 3, 7 and 11. Member 2 appears twice, large and in the list.
  EXPECT_THAT(Uploads(), ElementsAre(R"({"cells":[)" + Cell(2, 0, 3) + "," + Cell(1, 3) + "," + Cell(2, 7) +
                                     "," + Cell(3, 11) + R"(],"h":3,"mode":"speech","page":1,"w":4}|pc)"));
}

TEST_F(LayoutUploadTest, ABroadcastNeverStartsOnAPageOfMembersBeingCalled) {
  Enter(1, 14);
  manager().pageChanged(2);
  switches_->Act(tool_panel_action::kMeetingToolLive, {{"open_live", true}});
  // Page 2 holds nobody but members being called, so the layout falls back to page 1 and describes
  // member 1 alone.
  EXPECT_THAT(host_.Calls(),
              ElementsAre(R"(OnUpdateMeetingConfig|room||meetingToLive|on|{"layout":{"cells":[)" +
                          Cell(1, 0) + R"(],"h":1,"mode":"grid","page":1,"w":1},"type":"pc"})"));
}

TEST_F(LayoutUploadTest, AShareReplacesTheGridUntilTheUserReturns) {
  Enter(2);
  OVFeedClient share;
  share.key = "screen-key-2";
  Client(2)->videoMuted = true;
  service().NotifyAddClient(&share);
  EXPECT_EQ(share_->Take(property::kShareClient).at(0)->at("online_client").asVoidPt(), Client(2));
  EXPECT_EQ(PollGrid(), "2::1 2*");
  EXPECT_THAT(Uploads(), IsEmpty());

  const std::string layout =
      R"({"cells":[{"h":1,"position":0,"shareWindowCamera":false,"sharingWindow":true,)"
      R"("userId":"2","w":1}],"h":1,"mode":"share","page":1,"shareUserId":"2","w":1}|pc)";
  for (const bool type_change : {false, false, true}) {
    share_->Act(share_action::kUpdateMeetingShare, {{"b_type_change", type_change}, {"share_type", "pc"}});
  }
  // Three updates give two uploads: the equal second one is dropped, while a change of type is
  // sent even if the layout is the same.
  EXPECT_THAT(Uploads(), ElementsAre(layout, layout));

  share_->Act(share_action::kReturnMeeting);
  PollGrid();
  EXPECT_THAT(Uploads(), ElementsAre(testing::HasSubstr(R"("mode":"grid","page":1,"shareUserId":"2")")));
  // The share is a local object and must be taken out of the service before it goes out of scope.
  service().NotifyRemoveClient(&share);
  EXPECT_EQ(PollGrid(), "2::1 2");
}

TEST_F(LayoutUploadTest, AShareThatCannotStartIsReportedAsStoppedAndLeavesTheGrid) {
  Enter(1);
  window_->Act(main_action::kMeetingToolShareConfirm, {{"open_share", true}});
  // The screen must learn that sharing has stopped, or it would go on showing a share that never
  // began.
  EXPECT_EQ(window_->Take(property::kAppStopShare).size(), 1U);
  EXPECT_THAT(host_.Calls(), IsEmpty());
  PollGrid();
  EXPECT_THAT(Uploads(), ElementsAre(testing::HasSubstr(R"("mode":"grid")")));
}

TEST_F(LayoutUploadTest, TheOwnShareCameraIsUploadedOnlyWhileTheUserShares) {
  Enter(2);
  OVFeedClient own_share;
  own_share.key = "screen-key-1";
  own_share.local = true;
  service().NotifyAddClient(&own_share);
  manager().setVideoOpenStatusSelf(false);
  EXPECT_THAT(Uploads(),
              ElementsAre(testing::EndsWith("|pcShareCamera"), testing::EndsWith("|pcShareCamera")));

  // Without an own share neither the camera nor an arrival may cause an upload, even while member
  // 2 shares.
  service().NotifyRemoveClient(&own_share);
  manager().setVideoOpenStatusSelf(true);
  Arrive(3);
  OVFeedClient share;
  share.key = "screen-key-2";
  service().NotifyAddClient(&share);
  manager().setVideoOpenStatusSelf(false);
  Arrive(4);
  EXPECT_THAT(host_.Calls("OnUploadLayoutInfo"), IsEmpty());
  service().NotifyRemoveClient(&share);
}

TEST_F(LayoutUploadTest, AnIdThatIsNotUtf8IsStillDescribed) {
  Enter(1);
  auto member = Member(1);
  // A lone 0xFF byte is not valid UTF-8, and the JSON library throws on it by default; the upload
  // must carry U+FFFD in its place.
  member.user_id = "\xFF";
  manager().updateMeetingMemberList({member});
  PollGrid();
  EXPECT_THAT(Uploads(), ElementsAre(testing::HasSubstr("\"userId\":\"\uFFFD\"")));
}

}  // namespace
}  // namespace client_mirel
