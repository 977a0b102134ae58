#include "screens/screens_fixture.h"

namespace client_mirel {
namespace {

using VideoGridTest = ScreensFixture;

TEST_F(VideoGridTest, TilesFollowTheirMembersCameraAndMicrophone) {
  test_support::MeetingGuest& guest = AddGuest("ada", "Ada Okafor");
  OpenWindow();
  ASSERT_TRUE(SeeVideo("Morgan Ellis", kOwnCamera));
  ASSERT_TRUE(SeeVideo("Ada Okafor", kGuestCamera));
  EXPECT_FALSE(IsOpen("MainMeetingLoadingViewUI"));
  Find(*TileOf("Morgan Ellis"), "label_host_mark");

  const QPointer<VideoTile> tile = TileOf("Ada Okafor");
  guest.Do("mute");
  Find(*tile, "label_micro_off");
  guest.Do("vmute");
  EXPECT_TRUE(ProcessEventsUntil([&] { return !Paints(*tile, kGuestCamera); }));
  guest.Do("vunmute");
  EXPECT_TRUE(SeeVideo("Ada Okafor", kGuestCamera));

  AddSilentMember("li", "李明");
  ListMember("sam", "Sam Whitfield", "calling").call_deadline = std::time(nullptr) + 600;
  ASSERT_TRUE(SeeTiles(4));
  EXPECT_EQ(TileOf("Ada Okafor"), tile) << "a new tile would flicker";
  Find(*TileOf("Sam Whitfield"), "label_calling_mark");
  meeting_.Order("member_event", {{"member", "li"}, {"event", "talk"}});
  Find(*TileOf("李明"), "frame_speaking");
  EXPECT_TRUE(SeeText(Text("meeting_window_speaking").replace("%s", "李明")));
  Screenshot(window(), "meeting_four");

  EXPECT_EQ(guest.Leave(), 0);
  EXPECT_TRUE(ProcessEventsUntil([] { return !TileOf("Ada Okafor"); }));
}

}  // namespace
}  // namespace client_mirel
