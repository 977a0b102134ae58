/*
 * Drives SharingRule through shares that start, end, take over from each other and are opened from
 * a tile. The rule acts on the outside through four callbacks, which the fixture replaces with
 * ones that fill in client details or append to shown_ and events_. Tests compare those logs with
 * the rule's own answers and with the refresh marks in updates_.
 */
#include "manager/meeting_rules/sharing_rule.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "rules/online_roster.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Member 2 is online; the user is member 1.
class SharingRuleTest : public testing::Test {
 protected:
  SharingRuleTest() {
    members_.Online(2);
    own_ = members_.Client(1);
    // This flag marks member 1 as the user; shares made by Share carry the same flag to tell the
    // user's own from another member's.
    own_->local = true;
    owner_ = members_.Client(2);
  }

  // The share's key is its owner's key behind "screen-", so Share("key-2", false) belongs to
  // member 2. The object is added to the participants but not announced to the roster.
  OVFeedClient* Share(const std::string& key, bool local) {
    OVFeedClient* share = members_.Participant("screen-" + key);
    share->local = local;
    return share;
  }
  // Moving the log out empties it, so a call returns what was shown since the last one. A bare
  // Shown() discards the entries of the setup steps.
  std::vector<std::string> Shown() { return std::move(shown_); }

  OnlineRoster members_;
  OVFeedClient* own_ = nullptr;
  OVFeedClient* owner_ = nullptr;
  PendingUpdates updates_;
  std::vector<std::string> shown_;
  std::vector<std::string> events_;
  // Declared after the roster, the updates and the logs, since it is given the first two here and
  // its callbacks write to the logs.
  SharingRule rule_{members_.roster, updates_, RecordingEffects()};

 private:
  SharingRule::Effects RecordingEffects() {
    return {
        [this](OVFeedClient* client) { members_.Fill(client); },
        [this](OVFeedClient* share, OVFeedClient* owner) {
          // An entry reads "share/owner", with "-" for a null pointer, so "-/-" means that the
          // window was emptied.
          shown_.push_back((share ? share->key : "-") + "/" + (owner ? owner->key : "-"));
        },
        [this] { events_.push_back("own share stopped"); },
        [this](const std::string& name) { events_.push_back("opened by " + name); },
    };
  }
};

TEST_F(SharingRuleTest, AnotherMembersShareFillsTheWindowBesideItsOwnerUntilItEnds) {
  OVFeedClient* share = Share("key-2", false);
  rule_.Add(share, false);
  EXPECT_THAT(Shown(), ElementsAre("screen-key-2/key-2"));
  EXPECT_TRUE(rule_.remoteShareActive());
  EXPECT_TRUE(rule_.anotherShares());
  EXPECT_FALSE(rule_.localShareActive());
  EXPECT_EQ(rule_.TileOf(owner_), share);
  EXPECT_EQ(rule_.TileOf(own_), own_);
  EXPECT_EQ(rule_.sharer(), owner_);

  // This client is not the current share, so removing it must neither redraw the window nor end
  // the share that is running.
  const OVFeedClient* stranger = Share("key-9", false);
  rule_.Remove(stranger);
  EXPECT_THAT(Shown(), IsEmpty());
  EXPECT_EQ(rule_.shareClient(), share);

  rule_.Remove(share);
  EXPECT_THAT(Shown(), ElementsAre("-/-"));
  EXPECT_FALSE(rule_.remoteShareActive());
  EXPECT_EQ(rule_.TileOf(owner_), owner_);
  EXPECT_EQ(rule_.sharer(), nullptr);
  EXPECT_THAT(events_, IsEmpty());
}

TEST_F(SharingRuleTest, TheOwnShareTakesOverAndFillsTheWindowOnlyForTheHost) {
  for (const bool is_host : {false, true}) {
    SCOPED_TRACE(is_host ? "host" : "member");
    // Both rounds use the same rule_, so the second must not start with what the first left
    // behind.
    rule_.Clear();
    rule_.Add(Share("key-2", false), is_host);
    Shown();
    updates_ = {};

    OVFeedClient* own_share = Share("key-1", true);
    rule_.Add(own_share, is_host);
    // The other share's last picture must leave the window.
    EXPECT_THAT(Shown(), ElementsAre("-/-"));
    // For the host the window stays in share mode with the own share; for a member it goes back to
    // the meeting.
    EXPECT_EQ(rule_.remoteShareActive(), is_host);
    EXPECT_TRUE(updates_.center_refresh_);
    EXPECT_FALSE(rule_.anotherShares());
    EXPECT_TRUE(rule_.localShareActive());
    EXPECT_EQ(rule_.TileOf(own_), own_);

    events_.clear();
    rule_.Remove(own_share);
    EXPECT_THAT(events_, ElementsAre("own share stopped"));
    EXPECT_EQ(rule_.shareClient(), nullptr);
  }
}

TEST_F(SharingRuleTest, TheShareTileBringsARemoteShareBackIntoTheWindow) {
  OVFeedClient* share = Share("key-2", false);
  rule_.Add(share, true);
  // Leaving the share view does not end the share: it can still be opened from its tile further
  // down.
  rule_.ReturnToMeeting();
  EXPECT_FALSE(rule_.remoteShareActive());
  Shown();
  updates_ = {};

  // Neither a member's ordinary tile nor a null client is a share, so both calls leave the window
  // alone.
  rule_.OpenFromTile(owner_, true);
  rule_.OpenFromTile(nullptr, true);
  EXPECT_THAT(Shown(), IsEmpty());

  rule_.OpenFromTile(share, true);
  EXPECT_THAT(Shown(), ElementsAre("screen-key-2/key-2"));
  EXPECT_THAT(events_, ElementsAre("opened by Name 2"));
  EXPECT_TRUE(rule_.remoteShareActive() && updates_.center_refresh_);
}

TEST_F(SharingRuleTest, TheUsersOwnShareIsNeverOpenedFromItsTile) {
  OVFeedClient* own_share = Share("key-1", true);
  rule_.Add(own_share, true);
  rule_.OpenFromTile(own_share, true);
  EXPECT_THAT(Shown(), IsEmpty());
  EXPECT_THAT(events_, IsEmpty());
}

TEST_F(SharingRuleTest, OnlyTheHostsOwnShareSwitchesTheWindow) {
  // The first argument is whether the share is on, the second whether the user is the host.
  rule_.OwnShareSwitched(true, false);
  EXPECT_FALSE(rule_.remoteShareActive() || updates_.center_refresh_);
  rule_.OwnShareSwitched(true, true);
  EXPECT_TRUE(rule_.remoteShareActive() && updates_.center_refresh_);
  rule_.OwnShareSwitched(false, true);
  EXPECT_FALSE(rule_.remoteShareActive());
}

TEST_F(SharingRuleTest, TheLayoutShowsTheOwnersCameraState) {
  // With no share there is no layout, and the optional comes back empty.
  EXPECT_FALSE(rule_.Layout());
  OVFeedClient* share = Share("key-2", false);
  rule_.Add(share, false);
  for (const bool camera_muted : {true, false}) {
    // The camera state is changed while the share is running, so Layout has to read it from the
    // owner at each call. The share's own videoMuted must agree with it afterwards.
    owner_->videoMuted = camera_muted;
    const std::optional<ShareLayout> layout = rule_.Layout();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->user_id, "2");
    EXPECT_EQ(layout->camera_on, !camera_muted);
    EXPECT_EQ(share->videoMuted, camera_muted);
  }
}

}  // namespace
}  // namespace client_mirel
