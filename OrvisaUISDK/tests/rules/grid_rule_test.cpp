#include "manager/meeting_rules/grid_rule.h"

#include <gmock/gmock.h>

#include <string>

#include "manager/meeting_rules/sharing_rule.h"
#include "rules/online_roster.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;

/// The user is member 1; each test brings the others online.
class GridRuleTest : public testing::Test {
 protected:
  GridRuleTest() { own_.memberUserId = "me"; }

  void Online(int count) {
    members_.Online(count);
    grid_.updatePageInfo();
  }
  OVFeedClient* Client(int number) { return members_.Client(number); }
  /// "main:small small ...", by user id; a share is marked by a star.
  std::string Shown() {
    const auto name = [](const OVFeedClient* client) -> std::string {
      return client ? client->memberUserId + (client->isShareScreen() ? "*" : "") : "";
    };
    const GridRule::Page page = grid_.Current({});
    std::string text = name(page.main_client) + ":";
    for (const OVFeedClient* tile : page.small_clients) text += (text.back() == ':' ? "" : " ") + name(tile);
    return text;
  }

  OnlineRoster members_;
  PendingUpdates updates_;
  SharingRule sharing_{members_.roster, updates_,
                       SharingRule::Effects{[](OVFeedClient*) {}, [](OVFeedClient*, OVFeedClient*) {}, [] {},
                                            [](const std::string&) {}}};
  /// Stands in for the user's participant before the service has made it.
  OVFeedClient own_;
  GridRule grid_{members_.roster, sharing_, updates_, [this] { return &own_; }};
};

TEST_F(GridRuleTest, TheLargeTileGoesToThePinnedTheWatchedTheTalkingAndTheFirstSpeakerInThatOrder) {
  Online(4);
  EXPECT_EQ(Shown(), ":1 2 3 4");
  grid_.speakerOpen(true);
  EXPECT_EQ(Shown(), "1:1 2 3");
  grid_.StartedTalking(Client(3));
  EXPECT_EQ(Shown(), "3:1 2 3");
  grid_.Watch(Client(2), true);
  EXPECT_EQ(Shown(), "2:1 2 3");
  grid_.lockClient(Client(4));
  EXPECT_EQ(Shown(), "4:1 2 3");

  grid_.updateClientsLockedStatus();
  EXPECT_EQ(Client(4)->pinState, OVFeedClient::kPinForEveryone);
  EXPECT_EQ(Client(2)->pinState, OVFeedClient::kPinNone);
  EXPECT_EQ(grid_.pinnedUserId(), "4");
  EXPECT_EQ(grid_.watchedUserId(), "2");

  grid_.unlockClient(Client(4));
  grid_.updateClientsLockedStatus();
  EXPECT_EQ(Client(2)->pinState, OVFeedClient::kPinWatchedLocally);
  EXPECT_EQ(Shown(), "2:1 2 3");
  grid_.StopWatching();
  EXPECT_EQ(Shown(), "3:1 2 3");
  grid_.Forget(Client(3));
  EXPECT_EQ(Shown(), "1:1 2 3");
}

TEST_F(GridRuleTest, APinThatNamesAUserIdHoldsOnceThatMemberIsOnline) {
  grid_.TakeFromConfig(true, "3");
  Online(2);
  EXPECT_EQ(grid_.pinnedUserId(), "");
  EXPECT_EQ(Shown(), "me:1 2");
  members_.roster = MemberRoster();
  members_.clients.clear();
  Online(3);
  EXPECT_FALSE(grid_.isPinned("key-3"));
  EXPECT_EQ(Shown(), "3:1 2 3");
  EXPECT_TRUE(grid_.isPinned("key-3"));
  EXPECT_EQ(grid_.pinnedUserId(), "3");
}

TEST_F(GridRuleTest, ALeftMemberPinnedByUserIdIsForgotten) {
  grid_.TakeFromConfig(true, "2");
  Online(3);
  grid_.Forget(Client(2));
  EXPECT_EQ(Shown(), "me:1 2 3");
}

TEST_F(GridRuleTest, OnlySpeakerModeKeepsPinsAndLeavingItForgetsThem) {
  Online(3);
  grid_.lockClient(Client(3));
  grid_.speakerOpen(true);
  EXPECT_EQ(Shown(), "1:1 2 3");
  grid_.lockClient(Client(3));
  grid_.Watch(Client(2), true);
  grid_.speakerOpen(false);
  EXPECT_EQ(grid_.pinnedUserId(), "");
  EXPECT_EQ(grid_.watchedUserId(), "");
  grid_.speakerOpen(true);
  EXPECT_EQ(Shown(), "1:1 2 3");
}

TEST_F(GridRuleTest, PagesFollowTheTilesAndAPageOutOfRangeIsIgnored) {
  Online(13);
  EXPECT_EQ(grid_.pageCount(), 2);
  EXPECT_TRUE(updates_.page_info_changed_);
  updates_ = {};
  grid_.pageChanged(3);
  grid_.pageChanged(0);
  EXPECT_EQ(grid_.currentPage(), 1);
  EXPECT_FALSE(updates_.center_refresh_);
  grid_.pageChanged(2);
  EXPECT_TRUE(updates_.center_refresh_);
  EXPECT_EQ(Shown(), ":13");

  grid_.speakerOpen(true);
  EXPECT_EQ(grid_.pageCount(), 2);
  EXPECT_EQ(grid_.currentPage(), 2);
  grid_.BackToFirstPage();
  EXPECT_EQ(Shown(), "1:1 2 3");
}

TEST_F(GridRuleTest, AShareTakesItsOwnersPlaceOnThePageAndOnTheLargeTile) {
  Online(3);
  OVFeedClient* share = members_.Participant("screen-key-2");
  sharing_.Add(share, false);
  members_.Fill(share);
  EXPECT_EQ(Shown(), ":1 2* 3");
  grid_.speakerOpen(true);
  grid_.StartedTalking(Client(2));
  EXPECT_EQ(Shown(), "2*:1 2* 3");
}

}  // namespace
}  // namespace client_mirel
