/*
 * Drives the meeting window through screen shares that start, stop and collide, and checks the
 * outcome from two sides: tile colours and texts in the window, and the state and messages that
 * the test meeting reports. The newer share wins, so the tests play the handover in both
 * directions and then with a late arrival. Server state lags behind the window, hence the polling
 * between steps.
 */
#include <QScreen>
#include <QTest>

#include "Model/feed_client.h"
#include "base_view/base_view.h"
#include "manager/main_meeting_manager.h"
#include "meeting_application/routes.h"
#include "screens/screens_fixture.h"
#include "view/meeting_window/window_events.h"

namespace client_mirel {
namespace {

class SharingTest : public ScreensFixture {
 protected:
  // Needs exactly two tiles: the shared screen first in reading order, then the sharer's camera.
  // Testing the size first keeps the indexing in range.
  static bool SeeSharedScreen() {
    Find(window(), "share_return_button");
    return ProcessEventsUntil([] {
      const QList<VideoTile*> tiles = Tiles();
      return tiles.size() == 2 && Paints(*tiles[0], kGuestScreen) && Paints(*tiles[1], kGuestCamera);
    });
  }

  static void PressShare() {
    View::notifyPath(route::kMeeting, window_event::kShare, MakeVariantMap({{"open_share", true}}));
  }

  // Judges by the count alone: one publication means no share, two mean a share.
  bool ServerHasShareOf(const char* member) {
    return meeting_.Order("media_state").at(member).at("publications").size() == 2;
  }

  bool Subscribes(const char* member, const char* stream) {
    return meeting_.Order("media_state").at(member).at("subscriptions").contains(stream);
  }

  /// Whether the member has sent a request of that type that names the stream.
  bool HasAsked(const char* member, const char* type, const char* stream) {
    // The body is searched as text, so the stream may stand at any depth, but longer names match
    // too: "ada" is found in "screen-ada".
    const nlohmann::json received = meeting_.Order("media_received", {{"participant", member}});
    return std::any_of(received.begin(), received.end(), [&](const nlohmann::json& message) {
      return message.value("messageType", "") == type &&
             message.at("body").dump().find(stream) != std::string::npos;
    });
  }
};

TEST_F(SharingTest, ARemoteShareCoversTheGridAndCanBeLeftAndReopened) {
  test_support::MeetingGuest& guest = AddGuest("ada", "Ada Okafor");
  AddSilentMember("li", "李明");
  OpenWindow();
  ASSERT_TRUE(SeeTiles(3));
  guest.Do("share");
  ASSERT_TRUE(SeeSharedScreen());
  EXPECT_TRUE(SeeText(Text("meeting_share_owner").replace("%s", "Ada Okafor")));
  Screenshot(window(), "share");
  Resize(window().screen()->size());
  Screenshot(window(), "share_full");
  Resize(window().minimumSize());
  ASSERT_TRUE(SeeSharedScreen());
  Screenshot(window(), "share_smallest");

  // Leaving the view does not end the share: the grid of three returns with Ada's screen in her
  // tile, and a click on that tile reopens the view.
  Click(window(), "share_return_button");
  ASSERT_TRUE(SeeTiles(3));
  ASSERT_TRUE(SeeVideo("Ada Okafor", kGuestScreen));
  QTest::mouseClick(TileOf("Ada Okafor"), Qt::LeftButton);
  ASSERT_TRUE(SeeSharedScreen());

  guest.Do("unshare");
  EXPECT_TRUE(SeeTiles(3));
  EXPECT_TRUE(SeeVideo("Ada Okafor", kGuestCamera));
}

TEST_F(SharingTest, AnOwnShareShowsABarAndAsksBeforeTakingOver) {
  test_support::MeetingGuest& guest = AddGuest("ada", "Ada Okafor");
  OpenWindow();
  ASSERT_TRUE(SeeVideo("Morgan Ellis", kOwnCamera));
  PressShare();
  ASSERT_TRUE(ProcessEventsUntil([this] { return ServerHasShareOf("me"); }));
  Screenshot(window(), "own_share");
  Click(window(), "stop_share_button");
  // Checked without polling: the bar must be gone once Click returns, though the server may learn
  // of it later.
  EXPECT_FALSE(Shows(window(), Text("meeting_share_own")));
  ASSERT_TRUE(ProcessEventsUntil([this] { return !ServerHasShareOf("me"); }));

  guest.Do("share");
  ASSERT_TRUE(SeeSharedScreen());
  PressShare();
  Click(MessageBox(), "left_button");
  EXPECT_FALSE(Shows(window(), Text("meeting_share_own")));
  PressShare();
  Click(MessageBox(), "right_button");
  EXPECT_TRUE(ProcessEventsUntil([this] { return ServerHasShareOf("me"); }));
  EXPECT_TRUE(SeeVideo("Morgan Ellis", kOwnCamera)) << "the other share has given way";
  EXPECT_TRUE(Shows(window(), Text("meeting_share_own")));

  // Her old share must be gone from the server first, or the next command could meet it still
  // running.
  ASSERT_TRUE(ProcessEventsUntil([this] { return !ServerHasShareOf("ada"); }));
  guest.Do("share");
  EXPECT_TRUE(SeeSharedScreen());
  EXPECT_TRUE(ProcessEventsUntil([] { return !Shows(window(), Text("meeting_share_own")); }));
}

// Ada's share reaches the user only after the user's own has begun, as when she stops as the user begins:
// the newer share, the user's, stays, and hers gives way.
TEST_F(SharingTest, AnOlderShareThatArrivesLateDoesNotEndTheUsersOwn) {
  test_support::MeetingGuest& guest = AddGuest("ada", "Ada Okafor");
  OpenWindow();
  ASSERT_TRUE(SeeVideo("Morgan Ellis", kOwnCamera));
  const OVFeedClient* const own =
      MainMeetingManager::current()->roster().getClientWithUserId(config_.user_id);
  // The answer held back below must be the one to the user's request for Ada's share.
  ASSERT_TRUE(ProcessEventsUntil([this] { return Subscribes("me", "ada") && Subscribes("ada", "me"); }));
  // Set before Ada shares, so that the answer to the subscribe request for her screen waits until
  // media_release.
  meeting_.Order("media_script", {{"message_type", "subscribe"}});
  guest.Do("share");
  ASSERT_TRUE(ProcessEventsUntil([this] { return HasAsked("me", "subscribe", "screen-ada"); }));
  PressShare();
  // Ada's share is asked for but unanswered here, so the user's begins later yet is in place
  // first.
  ASSERT_TRUE(ProcessEventsUntil([own] { return own->shareClient != nullptr; }));

  meeting_.Order("media_release");
  // Ends on either outcome, so that a user's share that was wrongly ended is reported by the next
  // assertion, not by a timeout here.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !own->shareClient || !ServerHasShareOf("ada"); }));
  ASSERT_TRUE(own->shareClient) << "the older share ended the user's";
  ASSERT_TRUE(ProcessEventsUntil([this] { return HasAsked("me", "unsubscribe", "screen-ada"); }));
  EXPECT_TRUE(ServerHasShareOf("me"));
  EXPECT_TRUE(Shows(window(), Text("meeting_share_own")));
  EXPECT_TRUE(SeeVideo("Morgan Ellis", kOwnCamera));

  Click(window(), "stop_share_button");
  ASSERT_TRUE(ProcessEventsUntil([this] { return !ServerHasShareOf("me"); }));
  // The share that gave way must not keep a later one from showing.
  guest.Do("share");
  EXPECT_TRUE(SeeSharedScreen());
}

}  // namespace
}  // namespace client_mirel
