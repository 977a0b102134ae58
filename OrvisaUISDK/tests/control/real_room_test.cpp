// The meeting manager in a room of the local servers, where the user has a participant and media.

#include <nlohmann/json.hpp>

#include "control/meeting_fixture.h"
#include "support/local_meeting.h"

namespace client_mirel {
namespace {

using nlohmann::json;
using test_support::LocalMeeting;
using test_support::ProcessEventsUntil;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Replaces the silent server with LocalMeeting, so notices come from a server instead of being
// raised by the test. Orders sent through meeting_ change the server's side, and the wait helpers
// let the manager catch up before a test checks it.
class RealRoomTest : public MeetingFixture {
 protected:
  RealRoomTest() {
    // Set before any Join, which hands config_ to the manager.
    config_.meeting_uuid = LocalMeeting::kMeeting;
    config_.meeting_domain = meeting_.facts().at("domain");
    config_.meeting_token = meeting_.facts().at("token");
    // Answers from inside the callback, which is the most a host can ask of the manager.
    host_.on_call = [this](const std::string& call) {
      if (call == "OnRequestMemberList") manager().updateMeetingMemberList(members_);
    };
  }
  // The service's threads must end before the servers do.
  ~RealRoomTest() override { DestroyManagers(); }

  /// Fills the room with the members 2 to `last`, who have no media.
  void CreateRoom(int last = 3) {
    // The meeting must exist at the server before members can be added to it.
    meeting_.Order("create_meeting", {{"meeting", config_.meeting_uuid}, {"master", config_.host_user_id}});
    // The user is listed here but not added at the server, because joining does that. Assigning
    // also drops guests added earlier, so AddGuest comes after CreateRoom.
    members_ = {Member(1)};
    for (int i = 2; i <= last; ++i) {
      members_.push_back(Member(i));
      meeting_.Order("add_members",
                     {{"meeting", config_.meeting_uuid}, {"members", {Member(i).member_uuid}}});
    }
  }

  // Lists the member and connects a guest with media. The caller owns the guest and keeps it for
  // as long as the test needs it in the room.
  std::unique_ptr<test_support::MeetingGuest> AddGuest(int number) {
    members_.push_back(Member(number));
    return meeting_.AddGuest(Member(number).member_uuid);
  }

  void EnterRoom() {
    Join();
    // The order of the two conditions matters: the user's participant is asked for only once the
    // host has heard that the room was entered.
    ASSERT_TRUE(
        ProcessEventsUntil([this] { return host_.Heard("OnEnterRoomSuccess") && Client(1)->isOnline(); }));
    // A failed assertion inside Settle returns from Settle alone; this wrapper passes the failure
    // on.
    ASSERT_NO_FATAL_FAILURE(Settle());
    Toasts();
    host_.Forget();
  }

  /// Waits until the manager has seen all that the server has said so far.
  void Settle() {
    // Member 2 serves as a marker and must be in the room. Waiting for "talk" first proves that
    // news arrives, since the silent state alone would already hold before the server said
    // anything. Once "stop_talking" is seen too, whatever the server sent earlier has come in.
    for (const char* event : {"talk", "stop_talking"}) {
      Announce(event, 2);
      // Only "talk" begins with t, so the wait is for true in the first round and false in the
      // second.
      ASSERT_TRUE(ProcessEventsUntil([&] { return Client(2)->isSpeaking() == (event[0] == 't'); }));
    }
    test_support::ProcessEvents();
  }

  /// Also waits for the echoes of the user's own mutes, which would undo a later switch for a moment.
  void SettleEchoes() {
    // Counted before the request below, so that its own arrival can be told from earlier ones.
    const size_t before = Requests("vmute").size();
    Client(1)->muteVideo(Client(1)->videoMuted, true);  // Changes nothing, and travels behind them.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Requests("vmute").size() > before; }));
    // The server has now received the request; its answers still have to travel back.
    Settle();
  }

  void Announce(const std::string& event, int member) {
    meeting_.Order("member_event", {{"member", Member(member).member_uuid}, {"event", event}});
  }
  // What the server received from the user, who has key-1, limited to one message type.
  json Requests(const std::string& type) {
    return meeting_.Order("received", {{"member", "key-1"}, {"message_type", type}});
  }
  /// Whether the server lists the member as "mute" or "vmute".
  bool ServerSays(const char* state, int member) {
    return meeting_.Order("members",
                          {{"meeting", config_.meeting_uuid}})[Member(member).member_uuid][state] == 1;
  }

  /// Each time that the user switched a stream's video at the media server.
  std::vector<bool> VideoRequests(const std::string& stream) {
    // Kept in the order in which the media server recorded them, so the last entry is the state
    // now in force.
    std::vector<bool> requests;
    for (json message : meeting_.Order("media_received", {{"participant", "key-1"}})) {
      json& body = message["body"];
      if (message["messageType"] == "modify" && body["stream"] == stream) requests.push_back(body["video"]);
    }
    return requests;
  }
  /// Polls the grid, as its screen does, until the last request for a stream is `on`.
  [[nodiscard]] bool PollUntilReceiving(const std::string& stream, bool on) {
    return ProcessEventsUntil([&] {
      PollGrid();
      const std::vector<bool> requests = VideoRequests(stream);
      // An empty list is not enough: even for `on` false there must have been an explicit request.
      return !requests.empty() && requests.back() == on;
    });
  }

  // Destroyed before the base destructor runs, so the quit() there would come too late to stop the
  // service first.
  LocalMeeting meeting_;
  // What the host answers when asked for the member list. It is kept apart from the server's own
  // members, so the two can disagree.
  MainMeetingManager::Members members_;
};

TEST_F(RealRoomTest, WhatIsSwitchedOffStaysOffThroughNewRulesAndReconnects) {
  CreateRoom();
  ASSERT_NO_FATAL_FAILURE(EnterRoom());
  // The camera is switched off by the user and the microphone by the server, so both origins are
  // covered.
  toolbar_->Act(toolbar_action::kMeetingToolVideo, {{"open_video", false}});
  Announce("mute", 1);
  // Announces the user as online again, as after a reconnect, which must not switch anything back
  // on.
  Announce("online", 1);
  ASSERT_NO_FATAL_FAILURE(Settle());
  EXPECT_TRUE(Client(1)->audioMuted);
  manager().updateHostConfig(config_);

  EXPECT_FALSE(Client(1)->isAudioEnabled() || Client(1)->isVideoEnabled());
  // The server must agree as well, and its list changes only after the requests have travelled.
  EXPECT_TRUE(ProcessEventsUntil([this] { return ServerSays("mute", 1) && ServerSays("vmute", 1); }));
  EXPECT_THAT(host_.Calls("OnSelfMedia"), ElementsAre("OnSelfMediaStatusChanged|1|meeting-1|1|0"));
  EXPECT_TRUE(host_.Heard("OnMediaStateChanged|1|meeting-1|3|0"));
  EXPECT_THAT(toolbar_->Take(property::kMediaState), testing::Not(IsEmpty()));
}

TEST_F(RealRoomTest, TheHostRoleLiftsTheRulesAndLosingItRestoresThem) {
  // One rule is in force before the user comes, the other is announced.
  config_.mute_audio = config_.all_no_talk = true;
  CreateRoom();
  ASSERT_NO_FATAL_FAILURE(EnterRoom());
  Receive("needApplyTalk", "on");
  // No listed member has this id, so neither the user nor anyone else in the room holds the role
  // afterwards.
  Receive("changeHost", "0");
  // Echoes of the mutes set by the rules must be through first, or a late one could mute the user
  // again just after the role has lifted them.
  ASSERT_NO_FATAL_FAILURE(SettleEchoes());
  Toasts();
  // Drops what the setup produced, so the exact lists below hold the two role changes and nothing
  // else.
  toolbar_->Take(property::kNoTalk);
  toolbar_->Take(property::kNeedApplyTalk);

  Receive("changeHost", "1");
  EXPECT_FALSE(Client(1)->audioMuted);
  EXPECT_TRUE(Client(1)->isHost && !Client(2)->isHost);
  EXPECT_THAT(Toasts(), Contains("Name 1 is the host"));
  EXPECT_FALSE(Client(1)->noTalk || Client(1)->needApplyTalk);
  ASSERT_NO_FATAL_FAILURE(SettleEchoes());

  // Passing the role to member 3 puts both rules back on the user: muted, not allowed to talk, and
  // obliged to apply.
  Receive("changeHost", "3");
  EXPECT_TRUE(Client(1)->audioMuted && Client(1)->noTalk && Client(1)->needApplyTalk);
  EXPECT_THAT(window_->TakeTexts(property::kGetMaster),
              ElementsAre("{b_master:true; master_name:Name 1; }", "{b_master:false; master_name:Name 3; }"));
  EXPECT_THAT(toolbar_->TakeTexts(property::kNoTalk),
              ElementsAre("{no_talk:false; }", "{no_talk:true; open_micro:false; }"));
  EXPECT_THAT(toolbar_->TakeTexts(property::kNeedApplyTalk),
              ElementsAre("{is_master:true; need_apply_talk:false; show_apply_talk_list:true; }",
                          "{is_master:false; need_apply_talk:true; }"));
}

TEST_F(RealRoomTest, OrdersReachOnlyTheMemberTheyName) {
  config_.need_apply_talk = true;
  CreateRoom();
  ASSERT_NO_FATAL_FAILURE(EnterRoom());
  Receive("memberMicrophone", "off", "3");
  Receive("memberRemoved", "", "3");
  // One toast for the muted microphone and none for the removal. The %n and the last %s come
  // unchanged from the fixture's text.
  EXPECT_THAT(Toasts(), ElementsAre("%nName 3 muted %s"));

  // Leave to speak lasts until the host closes the microphone again.
  manager().updateApplyTalkResult(true);
  Receive("memberMicrophone", "off", "1");
  EXPECT_THAT(toolbar_->TakeTexts(property::kNeedApplyTalk), ElementsAre("{need_apply_talk:true; }"));

  // Off takes effect at once, but on is merely an offer: the window is asked with a wait time of
  // 15 and the video stays muted until someone agrees.
  Receive("memberCamera", "off", "1");
  Receive("memberCamera", "on", "1");
  EXPECT_TRUE(Client(1)->videoMuted);
  EXPECT_THAT(window_->TakeTexts(property::kOpenCamera),
              ElementsAre("{b_open:false; }", "{b_open:true; wait_time:15; }"));

  // Checked before the user is removed, to show that removing member 3 did not end the user's
  // meeting.
  EXPECT_THAT(host_.Calls("OnLeave"), IsEmpty());
  Receive("memberRemoved", "", "1");
  EXPECT_EQ(window_->Take(property::kUserRemoved).size(), 1U);
  EXPECT_THAT(host_.Calls("OnLeave"), ElementsAre("OnLeaveMeeting|meeting-1|0|leave by user click"));
}

TEST_F(RealRoomTest, TheHostMutesTheOthersAndEndsTheMeetingAtTheServer) {
  config_.host_user_id = "1";
  CreateRoom();
  ASSERT_NO_FATAL_FAILURE(EnterRoom());
  // Here false is the value that mutes the others; the host's own microphone stays open.
  panel_->Act(right_action::kAllMembersMicroMute, {{"micro_mute", false}});
  EXPECT_TRUE(ProcessEventsUntil([this] { return ServerSays("mute", 2) && ServerSays("mute", 3); }));
  EXPECT_FALSE(Client(1)->audioMuted);

  window_->Act(main_action::kMeetingHangup, {{"ret", kEndForEveryone}});
  ASSERT_TRUE(ProcessEventsUntil([this] { return !Requests("hangupall").empty(); }));
  // The appointment id is read from the service, so this check has to come before the exit below
  // ends the meeting.
  EXPECT_EQ(Requests("hangupall")[0].at("body"),
            json({{"appointmentId", service().AppointmentId()}, {"userId", "1"}, {"type", "1"}}));
  window_->Act(main_action::kMeetingExit, {{"ret", kEndForEveryone}});
  EXPECT_THAT(host_.Calls("OnLeave"), ElementsAre("OnLeaveMeeting|meeting-1|5|leave by user click"));
}

TEST_F(RealRoomTest, WhoLeftWhileTheInvitationRangGetsNoTile) {
  CreateRoom();
  manager().showPrepareDialog(Invitation());
  // The room is joined while the dialog is still unanswered, so the user and members 2 and 3 are
  // already online.
  ASSERT_TRUE(ProcessEventsUntil([] { return manager().roster().online().size() == 3; }));
  // Member 3 leaves at the server but remains in members_, so the list sent on entering still
  // names a person who is not there.
  Announce("offline", 3);
  ASSERT_NO_FATAL_FAILURE(Settle());
  EXPECT_FALSE(host_.Heard("OnEnterRoomSuccess"));

  ASSERT_NO_FATAL_FAILURE(EnterRoom());
  EXPECT_EQ(PollGrid(), "2::1 2");
  // A single registration shows that accepting took over the connection made behind the dialog
  // instead of opening another.
  EXPECT_EQ(Requests("register_getconfig").size(), 1U);
}

TEST_F(RealRoomTest, VideoIsReceivedOnlyForThePageAndTheSpeaker) {
  config_.all_member_speech = true;
  CreateRoom();
  const auto guest = AddGuest(4);
  ASSERT_NO_FATAL_FAILURE(EnterRoom());
  // With four members, member 4 is not on the first page, so the video is switched off there.
  ASSERT_TRUE(PollUntilReceiving("key-4", false));
  manager().pageChanged(2);
  ASSERT_TRUE(PollUntilReceiving("key-4", true));
  manager().pageChanged(1);
  ASSERT_TRUE(PollUntilReceiving("key-4", false));

  Announce("talk", 4);
  ASSERT_TRUE(PollUntilReceiving("key-4", true));
  // Repeated refreshes must keep member 4 as the main tile and send no further requests.
  for (int refresh = 0; refresh < 3; ++refresh) {
    manager().updateResizeGrid();
    EXPECT_EQ(PollGrid(), "0:4:1 2 3");
  }
  Announce("talk", 3);
  ASSERT_TRUE(PollUntilReceiving("key-4", false));
  // One request for each change: off on page 1, on for page 2, off on returning, on while
  // speaking, off when member 3 takes over. A repeated entry would mean needless switching.
  EXPECT_THAT(VideoRequests("key-4"), ElementsAre(false, true, false, true, false));
}

// A member announced again, as a server may when their link comes back, keeps the stream that they have.
TEST_F(RealRoomTest, AMemberAnnouncedAgainIsNotAskedForTheSameVideoAgain) {
  config_.all_member_speech = true;
  CreateRoom();
  const auto guest = AddGuest(4);
  ASSERT_NO_FATAL_FAILURE(EnterRoom());
  ASSERT_TRUE(PollUntilReceiving("key-4", false));
  for (int again = 0; again < 2; ++again) {
    meeting_.Order("add_members", {{"meeting", config_.meeting_uuid}, {"members", {Member(4).member_uuid}}});
    // Settled before the poll so that the announcement is known, and again after it so that what
    // the poll sets off is handled before the count.
    ASSERT_NO_FATAL_FAILURE(Settle());
    PollGrid();
    ASSERT_NO_FATAL_FAILURE(Settle());
  }
  EXPECT_THAT(VideoRequests("key-4"), ElementsAre(false));
}

TEST_F(RealRoomTest, SharesOfAnotherAndOfTheUserComeAndGo) {
  CreateRoom(2);
  const auto guest = AddGuest(3);
  ASSERT_NO_FATAL_FAILURE(EnterRoom());
  guest->Do("share");
  // A share has a stream of its own, named after the member's key with "screen-" in front.
  ASSERT_TRUE(PollUntilReceiving("screen-key-3", true));
  EXPECT_EQ(share_->Take(property::kShareClient).back()->at("online_client").asVoidPt(), Client(3));
  // The polls above have already taken the grid update; after this call the next poll reports the
  // layout again, with a star for the share.
  manager().meetingCallingOut();
  EXPECT_EQ(PollGrid(), "3::1 2 3*");

  guest->Do("unshare");
  // The end of the share arrives later, so the grid is polled until the star is gone while member
  // 3 keeps a tile.
  EXPECT_TRUE(ProcessEventsUntil([this] { return PollGrid() == "3::1 2 3"; }));
  EXPECT_EQ(share_->Take(property::kShareClient).back()->at("share_client").asVoidPt(), nullptr);

  window_->Act(main_action::kMeetingToolShareConfirm, {{"open_share", true}});
  ASSERT_TRUE(ProcessEventsUntil([this] { return host_.Heard("OnUploadLayoutInfo"); }));
  EXPECT_TRUE(
      host_.Heard(R"(OnUploadLayoutInfo|{"h":1,"page":1,"shareUserId":"1","shareWindowCamera":true,"w":1})"
                  "|pcShareCamera"));
  window_->Act(main_action::kMeetingToolShare, {{"open_share", false}});
  // The window hears of the stop through the event loop, not from within the action itself.
  EXPECT_TRUE(ProcessEventsUntil([this] { return !window_->Take(property::kAppStopShare).empty(); }));
}

}  // namespace
}  // namespace client_mirel
