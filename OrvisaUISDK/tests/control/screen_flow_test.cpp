/*
 * Checks how dialogs and windows open, replace and block one another around a meeting. Tests show
 * a screen through the manager or the application, answer dialogs found by their route name, then
 * read the host's calls and ask which screens remain. An invitation joins its room before it is
 * answered, so several tests hold a weak pointer to a participant to see whether that very room
 * was kept or dropped.
 */
#include "control/meeting_fixture.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ScreenFlowTest : public MeetingFixture {
 protected:
  /// Shows an invitation and returns a participant that lives as long as the room joined behind it.
  std::weak_ptr<const void> Invite() {
    manager().showPrepareDialog(Invitation());
    // Works because showing the invitation has already created the service; there is no Join here.
    Arrive(2);
    host_.Forget();
    // A weak pointer watches the participant without keeping it alive, so it expires when the room
    // goes.
    return Client(2)->lifetime();
  }

  static void Answer(const char* route_name, bool join) {
    const auto dialog = DialogContainer::Instance().findObject(route_name);
    // Accepted, these values reach the host as "1|1|0|title": joined, microphone muted, camera
    // not. Declined, they become "0|0|0|", without the mutes and the title.
    static_cast<WatchingView&>(*dialog).answer(MakeVariantMap(
        {{"ret", join}, {"isMicMute", true}, {"isCameraMute", false}, {"startTitle", "title"}}));
  }

  static WatchingView* Window(const char* route_name) {
    // The cast holds because the fixture registered these windows with WatchingView; a window that
    // does not exist stays null.
    return static_cast<WatchingView*>(View::getViewFromPath(route_name));
  }
};

TEST_F(ScreenFlowTest, AnAcceptedInvitationKeepsTheRoomJoinedBehindIt) {
  const auto room = Invite();
  Answer(route::kInvitationDialog, true);
  // Accepting does not close the dialog; it stays until closePrepareDialog(true), after the
  // meeting has been started.
  EXPECT_TRUE(app().hasNotifyVideoConfPrepareDialog());
  Join();
  manager().closePrepareDialog(true);

  EXPECT_FALSE(room.expired());
  EXPECT_FALSE(app().hasNotifyVideoConfPrepareDialog());
  EXPECT_THAT(host_.Calls(),
              ElementsAre("OnNotifyPrepareDialogResult|1|1|0|title", "OnShowVoipDialog|1|room"));
}

TEST_F(ScreenFlowTest, JoiningAnotherMeetingLeavesTheRoomOfTheInvitation) {
  const auto room = Invite();
  // A different uuid means that the joined room cannot be taken over, so it is left and a new
  // service is made.
  config_.meeting_uuid = "another room";
  Join();
  EXPECT_TRUE(room.expired());
  EXPECT_THAT(manager().roster().online(), IsEmpty());
  // Goes to the new service, and shows that the window is connected to that one.
  service().NotifyEnterRoomSuccess();
  EXPECT_EQ(window_->Take(property::kEnterRoomSuccess).size(), 1U);
}

TEST_F(ScreenFlowTest, DecliningQuitsUnlessAnotherScreenIsOpen) {
  manager().showMeetingLive({});
  const auto room = Invite();
  // The dialog remains open to be answered, and the two steps together give the host one result.
  manager().hangUpPrepareDialog();
  Answer(route::kInvitationDialog, false);
  EXPECT_TRUE(room.expired());
  EXPECT_THAT(host_.Calls(), ElementsAre("OnNotifyPrepareDialogResult|0|0|0|"));

  app().hideLiveView();
  // A message box does not count as an open screen: with the broadcast hidden, declining quits the
  // UI and closes the box too.
  app().showMessageBoxDialog(nullptr, nullptr);
  Invite();
  Answer(route::kInvitationDialog, false);
  EXPECT_THAT(host_.Calls(), ElementsAre("OnNotifyPrepareDialogResult|0|0|0|", "OnUIQuit", "OnUIClosed"));
  EXPECT_THAT(DialogContainer::Instance().instances(), IsEmpty());
  EXPECT_EQ(Window(route::kLive), nullptr);
}

TEST_F(ScreenFlowTest, AFailedBackgroundJoinIsReportedAfterAnEarlierMeeting) {
  // An earlier meeting that was left properly must not make the manager take the later failure for
  // one already reported.
  Enter(1);
  window_->Act(main_action::kMeetingExit, {{"ret", 0}});
  CloseWindow();
  const auto room = Invite();
  service().NotifyLeaveRoomWithReason(14, std::string());
  QCoreApplication::processEvents();
  EXPECT_TRUE(room.expired());
  EXPECT_TRUE(host_.Heard("OnLeaveMeeting"));
}

TEST_F(ScreenFlowTest, TheHostMayJoinAnewFromInsideTheReportOfAFailedBackgroundJoin) {
  const auto room = Invite();
  host_.on_call = [this](const std::string& call) {
    // True only when the call starts with this text. Join then runs while the manager is still
    // reporting the failed room.
    if (call.rfind("OnLeaveMeeting", 0) == 0) Join();
  };
  service().NotifyLeaveRoomWithReason(14, std::string());
  QCoreApplication::processEvents();
  EXPECT_TRUE(room.expired());
  // Clean-up that continues after the callback must not destroy the service that the callback has
  // just created.
  ASSERT_NE(manager().conferenceService(), nullptr);
  service().NotifyEnterRoomSuccess();
  EXPECT_EQ(window_->Take(property::kEnterRoomSuccess).size(), 1U);
}

TEST_F(ScreenFlowTest, TheDialogsTypeDecidesWhoCreatesTheMeeting) {
  const struct {
    int type;
    const char* token;
    // Expected to be true also for type 7, so a type other than joining leaves the creation to the
    // host. Joining without a token does neither.
    bool host_is_asked;
    bool joins;
  } kCases[] = {{kPrepareCreate, "token", true, false},
                {kPrepareJoin, "token", false, true},
                {kPrepareJoin, "", false, false},
                {7, "token", true, false}};
  app().showVideoReserveStartDialog(nullptr);  // Keeps the UI alive.
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.type);
    OVUISDK::OVUISDKPrepareDlgParam param = Invitation();
    param.prepare_dialog_type = row.type;
    param.meeting_token = row.token;
    host_.Forget();
    manager().showPrepareDialog(param);
    EXPECT_EQ(host_.Heard("OnPrepareCreateRequest"), row.host_is_asked);
    EXPECT_EQ(manager().conferenceService() != nullptr, row.joins);

    // With true, only an invitation would close; this dialog stays. With false it closes and the
    // room behind it is left.
    manager().closePrepareDialog(true);
    EXPECT_TRUE(app().hasVideoConfPrepareDialog());
    manager().closePrepareDialog(false);
    EXPECT_FALSE(app().hasVideoConfPrepareDialog());
    EXPECT_EQ(manager().conferenceService(), nullptr);
  }
}

TEST_F(ScreenFlowTest, AStartIsRefusedWithTheKindOfTheOpenScreen) {
  // Opens the prepare dialog that makes the next call fail with 0. With the call window open, both
  // the direct start and the accepted dialog fail with 5, and once it is closed the same start
  // succeeds.
  manager().showPrepareDialog({});
  manager().showPrepareDialog(Invitation());
  app().showVoipMainDialog();
  manager().initOrvisa(gui_, config_);
  Answer(route::kPrepareDialog, true);
  EXPECT_FALSE(app().hasVideoConfPrepareDialog());
  app().disposeVoipMainDialog();
  manager().initOrvisa(gui_, config_);
  EXPECT_EQ(app().hasInCallingView(), kOpenMeetingWindow);

  EXPECT_THAT(host_.Calls(), ElementsAre("OnSessionConflict||0", "OnSessionConflict||5",
                                         "OnSessionConflict||5", "OnShowVoipDialog|1|room"));
}

TEST_F(ScreenFlowTest, ASecondBroadcastBringsItsOwnPlayerWindow) {
  OVUISDK::OVUISDKLiveDetail live;
  live.live_url = "url";
  live.live_code = "live";
  live.live_view_kind = 7;
  manager().showMeetingLive(live);
  WatchingView& window = *Window(route::kLive);
  window.Watch("MainMeetingViewLiveModel", {property::kLiveNum});
  window.Act(live_action::kInitMeetingInfo);
  // The open window is kept and its kind returned; the host hears of one joined broadcast, not
  // two.
  EXPECT_EQ(manager().showMeetingLive(live), kOpenLiveWindow);
  manager().actionMeetingConfig("", "liveUserNum", "12", "live");
  EXPECT_THAT(window.TakeTexts(property::kLiveNum), ElementsAre("{live_num:12; }"));

  // As the real window does, from inside the list that leaving empties.
  manager().regLiveEnd([&window](const VariantPtr&) { window.Act(live_action::kLiveExit); });
  manager().regLiveEnd([](const VariantPtr&) { app().hideLiveView(); });
  manager().actionMeetingConfig("", "meetingEnd", "", "live");
  EXPECT_EQ(app().hasInLiveView(), kNoOpenScreen);
  EXPECT_THAT(host_.Calls(), ElementsAre("OnJoinLive|url||", "OnLeaveLive|url||"));

  live.live_view_kind = 8;
  manager().showMeetingLive(live);
  // The hidden window is used again and told to reload, so the reference taken earlier is still
  // good.
  ASSERT_EQ(window.events.size(), 1U);
  EXPECT_EQ(window.events[0].first, router_event::kReloadLive);
  // The kind travels as a number inside a pointer value; it is no address and must not be
  // dereferenced.
  EXPECT_EQ(window.events[0].second->asVoidPt(), reinterpret_cast<void*>(8));
  EXPECT_EQ(app().hasInLiveView(), kOpenLiveWindow);
}

TEST_F(ScreenFlowTest, TheLoadingScreenHearsOfTheRoomOnlyWhileItLives) {
  auto gone = std::make_shared<WatchingView>();
  const auto loading = std::make_shared<WatchingView>();
  for (const auto& view : {gone, loading}) {
    view->Watch("MainMeetingLoadingViewModel", {property::kEnterRoomSuccess});
  }
  // The view model still has a watcher that no longer exists, and the notice must pass over it.
  gone.reset();
  Enter(1);
  // Enter has raised this notice once already, so the single property below also shows that the
  // repeat is dropped.
  service().NotifyEnterRoomSuccess();
  EXPECT_EQ(loading->Take(property::kEnterRoomSuccess).size(), 1U);
}

TEST_F(ScreenFlowTest, ApplyingToSpeakPausesThirtySecondsAlsoAroundMidnight) {
  EXPECT_TRUE(app().canApplyForTalk());
  app().setLastTalkApplyTime(QTime(23, 58));
  EXPECT_FALSE(app().canApplyForTalk(QTime(23, 58, 29, 999)));
  EXPECT_TRUE(app().canApplyForTalk(QTime(23, 58, 30)));
  // Seven minutes later but an earlier time of day; a plain difference would be negative and keep
  // the pause going.
  EXPECT_TRUE(app().canApplyForTalk(QTime(0, 5)));
  app().setLastTalkApplyTime(QTime(23, 59, 50));
  // From 23:59:50 to 00:00:05 is 15 seconds, so the pause still holds across midnight.
  EXPECT_FALSE(app().canApplyForTalk(QTime(0, 0, 5)));
}

TEST(CallTimeoutTest, TheEnvironmentSetsItWithinBounds) {
  // Empty, non-numeric or below 5 gives the default of 60000. 3000000 seconds would be 3000000000
  // ms, more than a 32-bit int holds, so the value stops at the last whole second that fits,
  // 2147483000.
  const std::pair<const char*, int> kCases[] = {
      {"", 60000}, {"abc", 60000}, {"4", 60000}, {"5", 5000}, {"3000000", 2147483000}};
  for (const auto& [text, milliseconds] : kCases) {
    const test_support::ScopedEnv timeout("SARVANE_QNLIVE_CALL_TIMEOUT_SECONDS", text);
    EXPECT_EQ(MeetingApplication::getCallTimeoutMilliseconds(), milliseconds) << text;
  }
}

}  // namespace
}  // namespace client_mirel
