/*
 * Drives the member panel through a meeting whose members, settings and applications the tests
 * control, and checks the rows, tabs and menus as well as the calls that reach the host
 * application. Enter opens the window and forgets the calls made so far, so each test prepares its
 * starting members and role before it. Later changes come in as meeting events, received settings,
 * member lists or lists of applicants. They take effect only as events are processed, which is why
 * the tests wait for a visible sign before they act on a change.
 */
#include <QScrollBar>

#include "manager/main_meeting_manager.h"
#include "panels/panels_fixture.h"

namespace client_mirel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

class MemberPanelTest : public PanelsFixture {
 protected:
  // Each info line goes to members_.back(), so it has to follow directly on the member it belongs
  // to.
  MemberPanelTest() {
    AddSilentMember("a", "Ada Okafor");
    members_.back().info = "Finance";
    AddSilentMember("b", "Ben Ito");
    AddSilentMember("c", "陈思远");
    members_.back().info = "市发展和改革委员会 · 综合规划处";
  }

  // The rows are looked up only to be sure that all four members are there. Forgetting comes last,
  // so that calls made while entering do not count in a test's checks.
  void Enter() {
    OpenWindow();
    for (const char* name : {"Morgan", "Ada", "Ben", "陈思远"}) Row(name);
    host_.Forget();
  }

  // The deadline is a point in time counted from this call, not from when the panel learns of the
  // member: 3 seconds run out within a test, 600 outlast it.
  void Invite(const std::string& member, const std::string& name, int ring_seconds) {
    ListMember(member, name, "calling").call_deadline = QDateTime::currentSecsSinceEpoch() + ring_seconds;
  }

  // The rows are counted before the order goes out, since the departure arrives later. The wait
  // sees only that the number fell, not whose row went.
  void Leave(const std::string& member) {
    const int before = Rows().size();
    meeting_.Order("member_event", {{"member", member}, {"event", "offline"}});
    Await("a row to go", [&] { return Rows().size() < before; });
  }

  // Lists enabled entries only, so a greyed one counts as absent, and a menu that does not open
  // gives the same empty list as one with nothing enabled.
  static QStringList Entries(const QString& name) {
    QStringList entries;
    if (QMenu* menu = OpenMenu(name)) {
      for (const QAction* action : menu->actions()) {
        if (action->isEnabled()) entries << action->text();
      }
      menu->close();
    }
    return entries;
  }

  // Keeps the order of the keys, which matters when the result is compared with Entries.
  static QStringList Texts(std::initializer_list<const char*> keys) {
    QStringList texts;
    for (const char* key : keys) texts << Text(key);
    return texts;
  }

  /// Each applicant as member and name; the first applied last.
  void Deliver(const std::vector<std::pair<std::string, std::string>>& applicants) {
    std::vector<OVUISDK::OVUISDKMeetingMember> list;
    for (const auto& [id, name] : applicants) {
      OVUISDK::OVUISDKMeetingMember& applicant = list.emplace_back();
      applicant.user_id = id;
      applicant.display_name = name;
      // The id doubles as the minute after nine, so it has to be a number from 0 to 59: applicant
      // "7" is shown with 09:07.
      applicant.apply_time = QDateTime({2030, 1, 2}, {9, std::stoi(id)}).toMSecsSinceEpoch();
    }
    sdk().UpdateAppiedMembers(static_cast<int>(list.size()), list);
    test_support::ProcessEvents();
  }
};

TEST_F(MemberPanelTest, TabsAndRowsFollowTheMembers) {
  // The name contains markup, which has to appear as plain text, and is long enough to be cut with
  // an ellipsis.
  AddSilentMember("d", "<i>Maximiliana Featherstonehaugh</i>");
  Invite("e", "Elena Rossi", 600);
  ListMember("f", "Farid Haddad", "notAnswer");
  Enter();
  EXPECT_THAT(NameIn(Row("Morgan")).toStdString(),
              EndsWith((" (" + Text("meeting_host") + ", " + Text("meeting_me") + ")").toStdString()));
  EXPECT_TRUE(NameIn(Row("<i>Max")).endsWith(QChar(0x2026)));
  // Morgan, the three members of the fixture and the one added here make five; Elena and Farid are
  // listed but have not joined.
  EXPECT_EQ(Tabs().tabText(0), Text("meeting_joined_meeting") + "(5)");

  meeting_.Order("member_event", {{"member", "b"}, {"event", "mute"}});
  Find(Row("Ben"), "label_micro_off");
  Screenshot(window(), "member_panel_host");
  // Ada's departure must not disturb the microphones of the others: Ben stays muted and 陈思远 stays
  // on.
  Leave("a");
  Find(Row("Ben"), "label_micro_off");
  Find(Row("陈思远"), "label_micro_on");
  // Ada has joined Elena and Farid on this side, which makes three.
  EXPECT_EQ(Tabs().tabText(1), Text("meeting_not_joined_meeting") + "(3)");

  ClickTab(1);
  EXPECT_TRUE(Shows(Row("Ada"), Text("meeting_left")));
  EXPECT_TRUE(Shows(Row("Elena"), Text("meeting_calling_1")));
  EXPECT_TRUE(Shows(Row("Farid"), Text("meeting_no_answer")));
  Screenshot(window(), "member_panel_absent");
}

TEST_F(MemberPanelTest, RowsOfALongListAreUpToDateWhenScrolledTo) {
  // Twelve more members make sixteen in all, enough for the list to need a scroll bar.
  for (int i = 0; i < 12; ++i) AddSilentMember("m" + std::to_string(i), "Member " + std::to_string(i));
  Enter();
  const QWidget& microphone = Find(Row("Ada"), "label_micro_on");
  Await("the scroll bar",
        [] { return Find<QListWidget>(window(), "list_in_meeting").verticalScrollBar()->isVisible(); });
  Screenshot(window(), "member_panel_long");
  // The visible part equals the whole label only if the scroll bar does not cover the microphone.
  EXPECT_EQ(microphone.visibleRegion(), QRegion(microphone.rect()));

  // The change reaches a member whose row is out of sight, so the row has to show it once the list
  // is scrolled there.
  meeting_.Order("member_event", {{"member", "m11"}, {"event", "mute"}});
  Leave("a");
  Find<QListWidget>(window(), "list_in_meeting").scrollToBottom();
  EXPECT_TRUE(ProcessEventsUntil([] { return NameIn(*Rows().last()) == "Member 11"; }));
  Find(*Rows().last(), "label_micro_off");
  Screenshot(window(), "member_panel_scrolled");

  // Rows in sight stand on their own items, at the bottom and back at the top, and only they are shown.
  auto& list = Find<QListWidget>(window(), "list_in_meeting");
  const auto rows_in_place = [&list] {
    int shown = 0;
    for (int i = 0; i < list.count(); ++i) {
      const QWidget* row = list.itemWidget(list.item(i));
      const QRect place = list.visualItemRect(list.item(i));
      // A hidden row still has an item in the list, so it is ruled out before its place is
      // compared with the viewport.
      const bool in_sight = !list.isRowHidden(i) && place.intersects(list.viewport()->rect());
      if (row->isVisible() != in_sight) return false;
      if (!in_sight) continue;
      ++shown;
      // Item widgets are children of the viewport, so both positions are in the same coordinates.
      if (row->pos() != place.topLeft()) return false;
    }
    // Without a single row in sight the loop would find nothing wrong, and the check would pass
    // for an empty list.
    return shown > 0;
  };
  EXPECT_TRUE(rows_in_place());
  EXPECT_TRUE(Rows().last()->isVisible());
  Leave("b");
  // The check is repeated while events run, because the rows need not be moved by the time the row
  // count has fallen.
  EXPECT_TRUE(ProcessEventsUntil(rows_in_place));
  list.scrollToTop();
  EXPECT_TRUE(ProcessEventsUntil([] { return Rows().first()->isVisible(); }));
  EXPECT_TRUE(rows_in_place());
  // Rows in sight move up when one above them goes, and down when a member comes back.
  Leave("c");
  EXPECT_TRUE(ProcessEventsUntil(rows_in_place));
  const int before = Rows().size();
  // Ben went offline above, so this brings back a known member and not a new one.
  meeting_.Order("member_event", {{"member", "b"}, {"event", "online"}});
  Await("a row to come", [&] { return Rows().size() > before; });
  EXPECT_TRUE(ProcessEventsUntil(rows_in_place));
}

TEST_F(MemberPanelTest, AMemberAnnouncedAgainKeepsTheNameAndLineOfTheHostsList) {
  Enter();
  // The second announcement carries ids and a mute state but neither name nor info line, so both
  // must survive from the earlier list.
  const nlohmann::json again = {{"memberUUID", "a"}, {"empId", "user-a"}, {"callState", {{"mute", 1}}}};
  meeting_.Order("add_members",
                 {{"meeting", config_.meeting_uuid}, {"members", nlohmann::json::array({again})}});
  // Waiting for the muted microphone shows that the announcement has been handled; otherwise the
  // check of the info line could pass too early.
  Find(Row("Ada Okafor"), "label_micro_off");
  EXPECT_TRUE(Shows(Row("Ada Okafor"), "Finance"));
}

TEST_F(MemberPanelTest, TheHostsButtonsAndMenuReachTheHostApplication) {
  config_.all_member_speech = true;
  Enter();
  const std::pair<const char*, const char*> buttons[] = {{"meeting_invite_participant", "OnInviteMember"},
                                                         {"meeting_all_sort", "OnSortAll"},
                                                         {"meeting_all_calling", "OnCallingAll"}};
  for (const auto& [key, callback] : buttons) {
    Press(Button(window(), key));
    EXPECT_TRUE(host_.Heard(callback)) << callback;
  }
  Press(Button(window(), "meeting_all_open_camera"));
  // The part before the first bar names the user concerned; it is empty here because the setting
  // is for all members.
  EXPECT_THAT(TakeSettings(), ElementsAre("|allMemberCamera|on"));

  // The order counts: the entry that releases Ben follows the one that locks him.
  const std::pair<const char*, const char*> entries[] = {
      {"meeting_close_microphone", "user-b|memberMicrophone|off"},
      {"meeting_close_camera", "user-b|memberCamera|off"},
      {"meeting_all_only_watch_him", "user-b|lockMember|on"},
      {"meeting_relieve_all_watch_him", "user-b|lockMember|off"},
  };
  for (const auto& [key, setting] : entries) {
    Choose(OpenMenu("Ben"), key);
    // Settings are taken after each choice, so exactly one has to come from each entry.
    EXPECT_THAT(TakeSettings(), ElementsAre(setting));
  }
  QMenu* menu = OpenMenu("Ada");
  Screenshot(*menu, "member_menu");
  Choose(menu, "meeting_only_watch_him");
  Find(Row("Ada"), "label_lock");
  Press(Row("Ada"));
  Find(Row("Ada"), "label_sort_guide");
  Screenshot(window(), "member_panel_pinned");

  MuteAll("not_allow");
  // Contains leaves room for other settings that muting everyone may send along.
  EXPECT_THAT(TakeSettings(), Contains(HasSubstr("everyoneMute")));
  Find(Row("Ada"), "label_micro_off");
}

TEST_F(MemberPanelTest, AMemberHasOnlyTheirOwnControlsUntilMadeHost) {
  JoinAsMember();
  Enter();
  QAbstractButton& invite = Button(window(), "meeting_invite_participant");
  EXPECT_FALSE(invite.isEnabled());
  // findChild also returns hidden widgets, so this tells a bar that does not show from one that
  // does not exist.
  EXPECT_FALSE(window().findChild<QWidget*>("fr_bottom")->isVisible());
  EXPECT_EQ(Entries("Ben"), QStringList());
  EXPECT_EQ(Entries("Morgan"), Texts({"meeting_close_camera", "meeting_close_microphone"}));
  Receive("allowInviteOthers", "on");
  EXPECT_TRUE(ProcessEventsUntil([&] { return invite.isEnabled(); }));
  Screenshot(window(), "member_panel_member");

  // The rules bind the member's own microphone from the menu as from the tool bar.
  Receive("allNoTalk", "on");
  Receive("needApplyTalk", "on");
  // The toast shows that the rules have arrived; the steps after it depend on them.
  Await("the rule", [] { return Shows(window(), Text("meeting_toast_host_open_need_apply_speak")); });
  members_.back().info = "Chair";
  SendMembers();
  meeting_.Order("member_event", {{"member", "me"}, {"event", "mute"}});
  meeting_.Order("member_event", {{"member", "b"}, {"event", "mute"}});
  Find(Row("Ben"), "label_micro_off");
  Find(Row("Morgan"), "label_micro_off");
  // Drops whatever the mute events caused, so that the check after the click concerns the menu
  // entry alone.
  host_.Forget();
  Choose(OpenMenu("Morgan"), "meeting_open_microphone");
  // With the rules on, the entry asks about applying instead of opening the microphone, so no
  // media change may reach the host application.
  EXPECT_TRUE(Shows(MessageBox(), Text("meeting_apply_confirmed")));
  Click(MessageBox(), "left_button");
  EXPECT_FALSE(host_.Heard("OnSelfMediaStatusChanged"));

  // Every list stamps the members with the rules that bind the user, and none binds a host.
  Receive("changeHost", "user-me");
  // This bar was hidden from the ordinary member, so its appearance marks the arrival of the
  // host's role.
  Find(window(), "fr_bottom");
  Button(ToolBar(), "meeting_open_operate_panel");
  EXPECT_EQ(Tabs().count(), 3);
  SendMembers();
  // Ben is looked up afresh on each try and may be absent. Choosing from his menu before his flags
  // are cleared would test the old stamp instead of the new one.
  Await("the list that the host's rules stamp", [] {
    const OVFeedClient* ben = MainMeetingManager::current()->roster().getClientWithUserId("user-b");
    return ben && !ben->needApplyTalk && !ben->noTalk;
  });
  host_.Forget();
  Choose(OpenMenu("Ben"), "meeting_open_microphone");
  EXPECT_THAT(TakeSettings(), ElementsAre("user-b|memberMicrophone|on"));
}

TEST_F(MemberPanelTest, ANewHostOpensAMembersMicrophoneAtOnceWithoutAsking) {
  JoinAsMember();
  Enter();
  Receive("allNoTalk", "on");
  Receive("needApplyTalk", "on");
  Await("the rule", [] { return Shows(window(), Text("meeting_toast_host_open_need_apply_speak")); });
  SendMembers();
  meeting_.Order("member_event", {{"member", "b"}, {"event", "mute"}});
  Find(Row("Ben"), "label_micro_off");
  // Ben has to carry the rule before the role changes, or the test would pass without ever meeting
  // a member stamped for an ordinary user.
  Await("Ben's row to carry the rule", [] {
    const OVFeedClient* ben = MainMeetingManager::current()->roster().getClientWithUserId("user-b");
    return ben && ben->needApplyTalk;
  });

  // No member list comes between the hand-over and the click.
  Receive("changeHost", "user-me");
  Find(window(), "fr_bottom");
  host_.Forget();
  QMenu* menu = OpenMenu("Ben");
  Screenshot(*menu, "member_menu_new_host");
  Choose(menu, "meeting_open_microphone");
  // Gives an unwanted question the chance to open before its absence is checked.
  test_support::ProcessEvents();
  EXPECT_FALSE(IsOpen("MessageBoxDialogUI")) << "the new host was asked to ask";
  EXPECT_FALSE(host_.Heard("OnApplyForTalk"));
  EXPECT_THAT(TakeSettings(), ElementsAre("user-b|memberMicrophone|on"));
}

TEST_F(MemberPanelTest, AConfirmationActsOnTheChosenMemberWhereverTheirRowHasGone) {
  Enter();
  Choose(OpenMenu("Ben"), "meeting_remove");
  EXPECT_TRUE(Shows(MessageBox(), "Ben Ito"));
  Screenshot(MessageBox(), "member_remove_question");
  // Ada leaves while the question about Ben is open. The answer must still concern Ben, even if
  // the rows have moved meanwhile.
  Leave("a");
  Confirm();
  EXPECT_THAT(host_.Calls("OnHangupMember"), ElementsAre(EndsWith("|user-b")));

  Choose(OpenMenu("陈思远"), "meeting_set_as_host");
  meeting_.Order("member_event", {{"member", "c"}, {"event", "offline"}});
  Tabs().setCurrentIndex(1);
  // Finding the row among the absent members shows that the departure has been handled before the
  // question is confirmed; the role must then go to nobody.
  Row("陈思远");
  Confirm();
  EXPECT_THAT(TakeSettings(), IsEmpty());
}

TEST_F(MemberPanelTest, TheRoleIsHandedOverButNotWhileRecording) {
  Enter();
  Receive("meetingRecord", "on");
  // Lets the recording setting take effect before the menu is built from it.
  test_support::ProcessEvents();
  EXPECT_FALSE(Entries("Ada").contains(Text("meeting_set_as_host")));
  Receive("meetingRecord", "off");
  MuteAll("apply");
  EXPECT_EQ(Tabs().count(), 3);
  // Drops the setting that MuteAll sent, which the exact match below would otherwise count.
  host_.Forget();

  Choose(OpenMenu("Ada"), "meeting_set_as_host");
  Confirm();
  EXPECT_THAT(TakeSettings(), ElementsAre("user-a|changeHost|on"));
  // The applications tab, the third one, goes together with the role.
  EXPECT_EQ(Tabs().count(), 2);
}

TEST_F(MemberPanelTest, AHostWhoLosesTheRoleCanNeitherRemoveNorDecide) {
  Enter();
  // Brings up the applications tab, whose disappearance later serves as the sign that the role is
  // lost.
  MuteAll("apply");
  // The question is opened while the user is still host and confirmed when they no longer are, so
  // the role has to be checked again at the confirmation.
  Choose(OpenMenu("Ben"), "meeting_remove");
  Receive("changeHost", "user-a");
  Await("the applications to go", [] { return Tabs().count() == 2; });
  Confirm();
  EXPECT_FALSE(host_.Heard("OnHangupMember"));
}

TEST_F(MemberPanelTest, AnUnansweredCallRingsOutAndCanBeRepeated) {
  config_.allow_call_others = true;
  Enter();
  Invite("e", "Elena Rossi", 3);
  // The window is already open, so the invited member has to be sent to it in a new list.
  SendMembers();
  ClickTab(1);
  Await("the ring to end", [] { return Shows(Row("Elena"), Text("meeting_no_answer")); });
  Click(Row("Elena"), "button_call");
  EXPECT_THAT(host_.Calls("OnCallMembers"), ElementsAre(EndsWith("|user-e")));
}

TEST_F(MemberPanelTest, TheEndOfTheMeetingLeavesNothingThatPointsAtAMember) {
  JoinAsMember();
  // Leaves a call still ringing when the meeting ends, so that the check for stopped timers has
  // something to find.
  Invite("e", "Elena Rossi", 600);
  Enter();
  // QPointer becomes null if the menu is deleted, whereas a plain pointer would dangle.
  const QPointer<QMenu> menu = OpenMenu("Morgan");
  ASSERT_TRUE(menu);
  // The rows are collected before the end and used after it, so the widgets have to live on while
  // letting go of their members.
  const QList<MemberRow*> rows = window().findChildren<MemberRow*>();
  Receive("meetingEnd", "on");
  Await("the menu to close", [&] { return !menu->isVisible(); });

  for (MemberRow* row : rows) {
    EXPECT_FALSE(row->GetClient());
    for (const QTimer* timer : row->findChildren<QTimer*>()) EXPECT_FALSE(timer->isActive());
  }
  // Entries of the closed menu are triggered directly: even then none may act on a member who is
  // gone.
  for (QAction* action : menu->actions()) action->trigger();
  EXPECT_FALSE(host_.Heard("OnSelfMediaStatusChanged"));
  WaitFor("OnUIQuit");
}

TEST_F(MemberPanelTest, ATickFollowsItsApplicantThroughNewLists) {
  Enter();
  MuteAll("apply");
  MuteAll("apply");
  Click(window(), "member_list_button");
  Deliver({{"7", "Ada Okafor"}, {"8", "Ben Ito"}});
  QWidget& toast = Find(window(), "ApplySpeakToastUI");
  EXPECT_TRUE(Shows(toast, "Ada Okafor"));
  Screenshot(window(), "apply_toast_several");
  // The link leads from the toast to the applications, so the third tab becomes current and the
  // toast goes.
  Click(toast, "link_btn");
  EXPECT_FALSE(toast.isVisible());
  ASSERT_EQ(Tabs().count(), 3);
  EXPECT_EQ(Tabs().currentIndex(), 2);
  EXPECT_TRUE(Shows(Row("Ada"), "09:07"));
  EXPECT_FALSE(Find(window(), "btn_meeting_agree").isEnabled());

  Press(Row("Ada"));
  // The same two applicants come in the opposite order. The tick has to stay with id 7 and not
  // with the position it was set at.
  Deliver({{"8", "Ben Ito"}, {"7", "Ada Okafor"}});
  Screenshot(window(), "member_panel_applications");
  Click(window(), "btn_meeting_agree");
  // A third list arrives while the question is open, adding an applicant who must not be included
  // in the answer.
  Deliver({{"9", "陈思远"}, {"8", "Ben Ito"}, {"7", "Ada Okafor"}});
  Confirm();
  // The ending holds the decision and then the ids: 1 is agreeing, and 7 is Ada alone.
  EXPECT_THAT(host_.Calls("OnDealApplyTalk"), ElementsAre(EndsWith("|1|7")));
  // Three had applied and one was answered, which leaves two; the tick went with Ada, so the
  // button is disabled again.
  EXPECT_EQ(Tabs().tabText(2), Text("meeting_speak_apply") + "(2)");
  EXPECT_FALSE(Find(window(), "btn_meeting_agree").isEnabled());
  EXPECT_FALSE(toast.isVisible());
}

TEST_F(MemberPanelTest, AListThatComesWhileTheTabIsHiddenIsTheOneDecidedOn) {
  Enter();
  MuteAll("apply");
  // The name is far too wide for the toast, which nevertheless has to stay inside the window.
  Deliver({{"7", "Ada " + std::string(200, 'w')}});
  QWidget& toast = Find(window(), "ApplySpeakToastUI");
  Screenshot(toast, "apply_toast");
  EXPECT_TRUE(window().rect().contains(Place(&toast)));
  MuteAll("allow");
  EXPECT_EQ(Tabs().count(), 2);
  // No list follows once the tab is back, so choosing all must give 8 and 9 from this one and not
  // 7 from the list before it.
  Deliver({{"8", "Ben Ito"}, {"9", "陈思远"}});
  MuteAll("apply");
  ClickTab(2);
  Press(Button(window(), "meeting_all_choice"));
  Click(window(), "btn_meeting_decline");
  Screenshot(MessageBox(), "apply_decision_question");
  Confirm();

  Deliver({{"7", "Ada Okafor"}});
  Press(Row("Ada"));
  Click(window(), "btn_meeting_ignore");
  // Empties the list between the question and its confirmation.
  Deliver({});
  Confirm();
  // A decision whose applicants have all gone still reaches the host, for nobody.
  EXPECT_THAT(host_.Calls("OnDealApplyTalk"), ElementsAre(EndsWith("|2|8,9"), EndsWith("|3|")));
}

}  // namespace
}  // namespace client_mirel
