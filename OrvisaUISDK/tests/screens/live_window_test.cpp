/*
 * Checks that the live view takes in a player window owned by the host and gives it back intact.
 * ForeignWindow plays the host's player and reports which top-level window contains it and how
 * much of it is visible. Watch starts a broadcast and returns once the player is embedded, and
 * HandedBack waits for the reverse.
 */
#include <QScreen>

#include "screens/screens_fixture.h"
#include "support/foreign_window.h"

namespace client_mirel {
namespace {

using test_support::ForeignWindow;
using testing::ElementsAre;

class LiveWindowTest : public test_support::SdkFixture {
 protected:
  QWidget& Watch(const ForeignWindow& player) {
    OVUISDK::OVUISDKLiveDetail live;
    live.live_topic = "Town hall";
    live.live_host_name = "Priya Raman";
    live.live_num = 12;
    live.live_url = "url";
    live.live_code = "code";
    live.live_view_kind = static_cast<int32_t>(player.id());
    sdk().JoinLive(live);
    QWidget& window = Window("MainMeetingLiveViewUI");
    // Embedding has finished when the player sits inside the live window and shows over more than
    // nine tenths of its width.
    EXPECT_TRUE(ProcessEventsUntil([&] {
      return player.TopLevel() == window.winId() && player.VisibleWidth() > window.width() * 9 / 10;
    }));
    return window;
  }

  static bool HandedBack(const ForeignWindow& player) {
    // A returned player is its own top-level window again and is hidden, not left on the screen.
    return ProcessEventsUntil([&] { return player.TopLevel() == player.id() && player.VisibleWidth() == 0; });
  }
};

TEST_F(LiveWindowTest, EmbedsTheHostsPlayerAndHandsItBackWhenTheBroadcastEnds) {
  const ForeignWindow player;
  QWidget& window = Watch(player);
  sdk().UpdateMeetingConfig("", "liveUserNum", "348", "code");
  EXPECT_TRUE(ProcessEventsUntil([&] { return Shows(window, "348") && Shows(window, "Priya Raman"); }));
  Screenshot(window, "live");
  window.resize(window.screen()->size());
  Screenshot(window, "live_full");
  window.resize(window.minimumSize());
  Screenshot(window, "live_smallest");
  Click(window, "live_page_button");

  // The broadcast is ended twice, by the message and by the hangup, yet the host must hear
  // OnLeaveLive once.
  sdk().UpdateMeetingConfig("", "meetingEnd", "", "code");
  sdk().HangupLive("url");
  WaitFor("OnUIClosed");
  EXPECT_THAT(host_.Calls(), ElementsAre("OnJoinLive|url||", "OnLiveNavigateUrl|url", "OnLeaveLive|url||",
                                         "OnUIQuit", "OnUIClosed"));
  EXPECT_TRUE(HandedBack(player));
}

TEST_F(LiveWindowTest, ALaterBroadcastGetsItsOwnPlayerAndQuittingSparesIt) {
  const ForeignWindow first;
  const ForeignWindow second;
  sdk().ShowVideoReserveStartDialog({});  // Keeps the UI alive.
  Click(Watch(first), "window_close_button");
  ASSERT_TRUE(ProcessEventsUntil([] { return !IsOpen("MainMeetingLiveViewUI"); }));
  EXPECT_FALSE(host_.Heard("OnUIQuit"));

  Watch(second);
  Quit();
  // The first player was released when its window closed; quitting during the second broadcast
  // must leave it that way.
  EXPECT_TRUE(HandedBack(first));
  EXPECT_TRUE(HandedBack(second));
}

}  // namespace
}  // namespace client_mirel
