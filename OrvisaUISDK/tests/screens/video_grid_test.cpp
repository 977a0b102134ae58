/*
 * Drives the meeting window and checks how its video tiles are filled, paged, pinned and laid out.
 * Tests put members and settings in place first, call OpenWindow, and wait with SeeTiles or
 * SeeVideo before measuring, because members and pictures arrive through events. Later changes
 * come from the guest or from orders to meeting_, and are awaited in the same way.
 * ExpectTidyAtEverySize resizes the window and hands the layout check to ExpectTidy.
 */
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include "base_view/base_view.h"
#include "meeting_application/routes.h"
#include "screens/screens_fixture.h"
#include "view/controls/control_events.h"

namespace client_mirel {
namespace {

class VideoGridTest : public ScreensFixture {
 protected:
  // The first five names mix scripts, a great length and markup; later ones are numbered from one.
  // A count of 12 gives the ids "m0" to "m11", the last named "Member 12".
  void AddCrowd(int count) {
    const char* const names[] = {"李明", "Dr Maximiliana Featherstonehaugh-Cholmondeley",
                                 "<b>Omar</b> Haddad", "王芳", "Inès Laurent"};
    for (int i = 0; i < count; ++i) {
      AddSilentMember("m" + std::to_string(i), i < 5 ? names[i] : "Member " + std::to_string(i + 1));
    }
  }

  /// Tiles, toolbar and pager lie inside the centre and apart, and each tile holds its own parts.
  static void ExpectTidy() {
    const QRect centre = Place(&Find(window(), "frame_center"));
    QList<QWidget*> parts =
        window().findChildren<QWidget*>(QRegularExpression("^MeetingToolBarUI$|_page_button$"));
    for (VideoTile* tile : Tiles()) {
      parts << tile;
      // Both rectangles are in the tile's own coordinates, and childrenRect leaves hidden children
      // out.
      EXPECT_TRUE(tile->rect().contains(tile->childrenRect())) << tile->name().toStdString();
    }
    // The region grows with each visible part, so a part is compared with all those before it and
    // no pair is missed.
    QRegion taken;
    for (const QWidget* part : parts) {
      // A hidden widget keeps its geometry and would count as an overlap nobody can see.
      if (!part->isVisible()) continue;
      EXPECT_TRUE(centre.contains(Place(part)) && !taken.intersects(Place(part)))
          << part->objectName().toStdString();
      taken += Place(part);
    }
  }

  void ExpectTidyAtEverySize(const QString& name) {
    // The sizes are read before the first Resize, otherwise "_usual" would no longer be the size
    // the window opened with.
    const std::pair<const char*, QSize> sizes[] = {{"_usual", window().size()},
                                                   {"_smallest", window().minimumSize()},
                                                   {"_full", window().screen()->size()}};
    for (const auto& [size_name, size] : sizes) {
      SCOPED_TRACE(size_name);
      Resize(size);
      // ExpectTidy skips a hidden toolbar, so mouse movement is announced before the check.
      View::notifyPath(route::kMeeting + std::string(".MainMeetingToolBarView"), toolbar_event::kMouseMoved);
      ExpectTidy();
      Screenshot(window(), name + size_name);
    }
  }
};

TEST_F(VideoGridTest, TilesFollowTheirMembersCameraAndMicrophone) {
  test_support::MeetingGuest& guest = AddGuest("ada", "Ada Okafor");
  OpenWindow();
  ASSERT_TRUE(SeeVideo("Morgan Ellis", kOwnCamera));
  ASSERT_TRUE(SeeVideo("Ada Okafor", kGuestCamera));
  EXPECT_FALSE(IsOpen("MainMeetingLoadingViewUI"));
  Find(*TileOf("Morgan Ellis"), "label_host_mark");

  // QPointer turns null when the tile is deleted, so the comparison further down notices a
  // replacement even at the same address.
  const QPointer<VideoTile> tile = TileOf("Ada Okafor");
  guest.Do("mute");
  Find(*tile, "label_micro_off");
  guest.Do("vmute");
  // Without this wait, the next SeeVideo could pass on the picture from before "vmute".
  EXPECT_TRUE(ProcessEventsUntil([&] { return !Paints(*tile, kGuestCamera); }));
  guest.Do("vunmute");
  EXPECT_TRUE(SeeVideo("Ada Okafor", kGuestCamera));

  AddSilentMember("li", "李明");
  // The deadline lies ten minutes ahead, so the call cannot run out during the test.
  ListMember("sam", "Sam Whitfield", "calling").call_deadline = std::time(nullptr) + 600;
  ASSERT_TRUE(SeeTiles(4));
  EXPECT_EQ(TileOf("Ada Okafor"), tile) << "a new tile would flicker";
  Find(*TileOf("Sam Whitfield"), "label_calling_mark");
  // Looks the tile up anew at each call and grabs only its name plate, so changes elsewhere in the
  // tile do not affect the comparison.
  const auto plate_of_li = [] {
    return TileOf("李明")->grab(Find(*TileOf("李明"), "frame_name_plate").geometry()).toImage();
  };
  const QImage silent_plate = plate_of_li();
  meeting_.Order("member_event", {{"member", "li"}, {"event", "talk"}});
  Find(*TileOf("李明"), "frame_speaking");
  EXPECT_NE(plate_of_li(), silent_plate);
  EXPECT_TRUE(SeeText(Text("meeting_window_speaking").replace("%s", "李明")));
  Screenshot(window(), "meeting_four");

  EXPECT_EQ(guest.Leave(), 0);
  EXPECT_TRUE(ProcessEventsUntil([] { return !TileOf("Ada Okafor"); }));
}

TEST_F(VideoGridTest, FourteenMembersFillTwoTidyPages) {
  gui_.meeting_topic =
      "Joint review of next year's budget for regional transport, housing and digital services";
  config_.meeting_record = config_.meeting_to_live = true;
  config_.third_apps = {{"", "", "Minutes", "minutes"}};
  AddGuest("ada", "Ada Okafor");
  AddCrowd(12);
  OpenWindow();
  // Morgan Ellis, Ada and the crowd of 12 make 14 members: 12 tiles on the first page and 2 on the
  // second.
  ASSERT_TRUE(SeeTiles(12));
  ASSERT_TRUE(SeeText("1 / 2"));
  EXPECT_FALSE(Find(window(), "previous_page_button").isEnabled());
  ExpectTidyAtEverySize("grid");

  Click(window(), "next_page_button");
  ASSERT_TRUE(SeeTiles(2));
  EXPECT_TRUE(Shows(window(), "2 / 2"));
  ExpectTidy();
  // Two departures leave 12 members, which fit one page. The second page is on show at that
  // moment, so the window has to go back to the first by itself.
  for (const char* member : {"m0", "m1"})
    meeting_.Order("member_event", {{"member", member}, {"event", "leave"}});
  ASSERT_TRUE(SeeTiles(12));
  EXPECT_TRUE(ProcessEventsUntil([] { return !Shows(window(), " / "); }));
  EXPECT_TRUE(SeeVideo("Ada Okafor", kGuestCamera));
}

TEST_F(VideoGridTest, ThePinnedMemberFillsTheMainTileUntilTheHostUnpins) {
  config_.all_member_speech = config_.lock_member = true;
  config_.lock_user_id = "user-ada";
  AddGuest("ada", "Ada Okafor");
  AddCrowd(1);
  OpenWindow();
  // Three members give four tiles, because the main tile comes on top of one tile for each member.
  ASSERT_TRUE(SeeTiles(4));
  ASSERT_TRUE(ProcessEventsUntil(
      [] { return Tiles()[0]->name() == "Ada Okafor" && Paints(*Tiles()[0], kGuestCamera); }));
  EXPECT_GT(Tiles()[0]->width(), 2 * Tiles()[1]->width());
  ExpectTidyAtEverySize("speaker");

  Click(*Tiles()[0], "unlock_button");
  // ElementsAre with a single matcher also demands that the host was told exactly once.
  EXPECT_THAT(host_.Calls("OnUpdateMeetingConfig"),
              testing::ElementsAre(testing::HasSubstr("lockMember|off")));
  // With the lock gone, talking is enough to bring a member into the main tile.
  meeting_.Order("member_event", {{"member", "m0"}, {"event", "talk"}});
  EXPECT_TRUE(ProcessEventsUntil([] { return Tiles()[0]->name() == "李明"; }));
  EXPECT_FALSE(Tiles()[0]->findChild<QWidget*>("unlock_button"));
}

TEST_F(VideoGridTest, HidingTheMemberListGivesItsRoomToTheVideo) {
  OpenWindow();
  ASSERT_TRUE(SeeVideo("Morgan Ellis", kOwnCamera));
  Screenshot(window(), "alone");
  Click(window(), "member_list_button");
  EXPECT_TRUE(ProcessEventsUntil([] { return Find(window(), "frame_center").width() == window().width(); }));
  // The toolbar must stay centred over the video, give or take two pixels for rounding.
  EXPECT_NEAR(Place(window().findChild<QWidget*>("MeetingToolBarUI")).center().x(),
              Place(Tiles()[0]).center().x(), 2);
  ExpectTidy();
}

TEST_F(VideoGridTest, MovingTheMouseOverATileBringsTheToolbarBack) {
  OpenWindow();
  ASSERT_TRUE(SeeVideo("Morgan Ellis", kOwnCamera));
  QWidget& toolbar = *window().findChild<QWidget*>("MeetingToolBarUI");
  toolbar.hide();
  // Two different points make sure that at least one of them differs from where the pointer was.
  for (const int x : {0, 10})
    QTest::mouseMove(window().windowHandle(), Place(Tiles()[0]).center() + QPoint(x, 0));
  EXPECT_TRUE(toolbar.isVisible());
}

TEST_F(VideoGridTest, OpenGlTilesShowVideoUnderTheirNames) {
  // Set before OpenWindow, so that the mode is in force when the tiles are made.
  GlobalData::RENDERMODE = 0;
  AddGuest("ada", "Ada Okafor");
  OpenWindow();
  EXPECT_TRUE(SeeVideo("Morgan Ellis", kOwnCamera));
  EXPECT_TRUE(SeeVideo("Ada Okafor", kGuestCamera));
  Screenshot(window(), "opengl");
}

}  // namespace
}  // namespace client_mirel
