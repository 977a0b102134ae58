/*
 * Checks how signalling messages turn into member state, notices and outgoing requests. Orders
 * given to meeting_ make the other side of the conference act, and ASSERT_SOON waits until the
 * effect shows up as a notice, a log record or a received request. Notices pile up during a test,
 * so Forget clears those of the joining phase before the part that matters.
 */
#include "conference/conference_fixture.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class Members : public ConferenceFixture {
 protected:
  // Puts m2 into meeting-1 before a test joins, so that there is another member from the start.
  void SetUp() override { meeting_.Order("add_members", {{"meeting", "meeting-1"}, {"members", {"m2"}}}); }

  /// No media: these tests need the signalling only.
  void JoinAndWait() {
    Join();
    // Both announcements must be in before Forget, or a late one would land in a list that a test
    // compares as a whole. A failed ASSERT leaves just this helper, hence the
    // ASSERT_NO_FATAL_FAILURE around its calls.
    ASSERT_SOON(Seen("add me") == 2);
    Forget();
  }

  void Event(const char* member, const char* event) {
    meeting_.Order("member_event", {{"member", member}, {"event", event}});
  }
  void Send(const json& messages) { meeting_.Order("send", {{"member", "me"}, {"messages", messages}}); }
  static json Notification(const json& body) { return {{"data", {{"topic", "meeting"}, {"body", body}}}}; }
};

TEST_F(Members, AreFollowedFromJoiningToLeaving) {
  ASSERT_NO_FATAL_FAILURE(JoinAndWait());
  meeting_.Order("add_members", {{"meeting", "meeting-1"}, {"members", {"m3"}}, {"online", false}});
  Event("m3", "ring");
  ASSERT_SOON(Client("m3") && Client("m3")->isCalling());
  // The last step reads m3 after its remove notice, so the client object has to outlive that
  // notice.
  const OVFeedClient& m3 = *Client("m3");

  // The rows build on one another and must keep their order: unmute needs the mute before it, and
  // leave also checks that the mark set by floor is gone.
  const struct {
    const char* event;
    const char* notice;
    std::function<bool()> holds;
  } steps[] = {
      {"online", "online m3",
       [&] { return m3.isOnline() && !m3.isCalling() && m3.isAudioEnabled() && m3.isVideoEnabled(); }},
      {"mute", "mute m3", [&] { return !m3.isAudioEnabled(); }},
      {"unmute", "unmute m3", [&] { return m3.isAudioEnabled(); }},
      {"talk", "talk m3", [&] { return m3.isSpeaking(); }},
      {"stop_talking", "quiet m3", [&] { return !m3.isSpeaking(); }},
      {"floor", "floor m3", [&] { return service_->FloorChangeClient() == &m3; }},
      {"vmute", "vmute m3", [&] { return !m3.isVideoEnabled(); }},
      {"vunmute", "vunmute m3", [&] { return m3.isVideoEnabled(); }},
      {"leave", "remove m3", [&] { return Seen("offline m3") && !m3.isOnline() && !m3.floorChange; }},
  };
  for (const auto& step : steps) {
    Event("m3", step.event);
    ASSERT_SOON(Seen(step.notice)) << step.notice;
    // The state is checked once, without waiting, because it must already hold when the notice is
    // out.
    EXPECT_TRUE(step.holds()) << step.notice;
  }

  Forget();
  Event("m2", "kick");
  Send({Notification({{"eventId", 10}, {"memberUUID", "me"}}),
        Notification({{"eventId", 5}, {"memberUUID", "m2"}})});
  ASSERT_SOON(Seen("leave 0"));
  // The kick and both notifications may together give one notice, the leave; the 200 ms catch a
  // second one that comes late.
  EXPECT_FALSE(test_support::ProcessEventsUntil([&] { return Notices().size() > 1; }, 200ms));
}

TEST_F(Members, MalformedMessagesChangeNothing) {
  ASSERT_NO_FATAL_FAILURE(JoinAndWait());
  json messages = R"(["", "{\"data\": {\"topic\": \"mee", "null", "[1]", "7", {}, {"topic": 5}, {"data": []},
    {"topic": "meeting_status", "response": true}, {"topic": "meeting_control", "response": "yes", "messageType": "hangupall"},
    {"topic": "meeting_status", "response": true, "requestId": "x", "messageType": "memberlist", "responseCode": 200, "data": 1},
    {"topic": "wsmessage", "messageType": "register_getconfig", "responseCode": "200"}])"_json;
  // Well-formed JSON nested 200000 arrays deep, which can exhaust the stack of code that recurses
  // once per level.
  messages.push_back("{\"data\":" + std::string(200000, '[') + std::string(200000, ']') + "}");
  for (const json& body :
       R"([null, 3, {"eventId": "3"}, {"eventId": 1e99}, {"eventId": 99, "memberUUID": "m2"},
      {"eventId": 3, "memberUUID": 2}, {"eventId": 3, "memberUUID": "nobody"}, {"eventId": 3, "memberUUID": "m2"},
      {"eventId": 2, "memberUUID": "m2", "callState": {"online": 0}}, {"eventId": 8, "memberUUID": "m2", "callState": []},
      {"eventId": 1.9, "memberUUID": "m2", "callState": {"hasVideo": 0, "extension": 0, "ringing": 0, "cellphone": 0,
        "online": 1, "mute": 1, "vmute": 1, "callType": 0}},
      {"eventId": 20}, {"eventId": 21, "memberList": {"memberUUID": "m2"}},
      {"eventId": 22, "memberList": [{"memberUUID": "m9"}], "roomList": 4},
      {"eventId": 20, "memberList": [4, {}, {"memberUUID": "bad", "city": 1}, {"memberUUID": "good"}]}])"_json) {
    messages.push_back(Notification(body));
  }
  Send(messages);
  // The member good is the last entry of the last message, so its notice marks the end of the
  // batch, and the exact match below shows that nothing earlier in it caused a notice.
  ASSERT_SOON(Seen("add good"));
  EXPECT_THAT(Notices(), ElementsAre("add good"));
  // The body with eventId 1.9 carries mute 1 and vmute 1; audio and video still being on shows
  // that it was not applied.
  EXPECT_TRUE(Client("m2")->isOnline() && Client("m2")->isAudioEnabled() && Client("m2")->isVideoEnabled());
}

TEST_F(Members, RequestsMadeInAnOutageArriveAfterItAndNamesAreKept) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  Client("m2")->SetHostNames({{&OVParticipantNames::displayName, "Bea"}});
  OVFeedClient& own = *service_->OwnClient();
  meeting_.Order("script", {{"message_type", "vmute"}});
  own.muteVideo(true, true);
  ASSERT_SOON(Received("vmute").size() == 1);

  meeting_.Order("drop", {{"member", "me"}, {"refuse", true}});
  ASSERT_SOON(!Records("ConferenceWssClosed").empty());
  // Three changes during the outage must shrink to the last one: a single mute request with status
  // true.
  for (const bool mute : {true, false, true}) own.muteAudio(mute, true);
  // Cleared while the connection is down, so the "add me" awaited below can come from the new
  // connection alone.
  Forget();
  meeting_.Order("accept");
  ASSERT_SOON(Seen("add me") && Seen("mute me"));

  EXPECT_EQ(Received("register_getconfig").size(), 2u);
  const json video_mutes = Received("vmute");
  // The vmute sent before the drop goes out again on the new connection with the same ids and
  // birth time, as a repeat and not as a new request.
  ASSERT_EQ(video_mutes.size(), 2u);
  for (const char* kept : {"requestId", "messageId", "bornTime"})
    EXPECT_EQ(video_mutes[0][kept], video_mutes[1][kept]);
  // Replaying the unmute in between would have opened the microphone for a moment.
  ASSERT_EQ(Received("mute").size(), 1u);
  EXPECT_EQ(Received("mute")[0]["body"], R"({"appointmentId": 1, "memberUuid": "me", "status": true})"_json);
  EXPECT_FALSE(own.isAudioEnabled() || own.isVideoEnabled());
  EXPECT_EQ(Client("m2")->ClientDispaly(), "Bea");
  EXPECT_EQ(MediaReceived("create").size(), 1u);
  EXPECT_EQ(Records("ConferenceWssClosed").size(), 1u);
}

TEST_F(Members, AnUnansweredRequestIsRepeatedAndAStaleListOpensNoMicrophone) {
  timings_.resend_check = 20ms;
  timings_.resend_after = 300ms;
  ASSERT_NO_FATAL_FAILURE(Enter());
  // The script covers two mutes, so the request has to go out a third time before "mute me" can
  // appear.
  meeting_.Order("script", {{"message_type", "mute"}, {"times", 2}});
  service_->OwnClient()->muteAudio(true, true);
  ASSERT_SOON(Seen("mute me"));
  EXPECT_GE(Received("mute").size(), 3u);

  Forget();
  // The list claims mute 0 for the user, who has muted the microphone; the user's own choice must
  // win.
  Send(json::array({Notification(R"({"eventId": 22, "memberList": [
    {"memberUUID": "me", "callState": {"online": 1, "hasVideo": 1, "mute": 0, "vmute": 0}}]})"_json)}));
  ASSERT_SOON(Seen("add me"));
  EXPECT_FALSE(service_->OwnClient()->isAudioEnabled());
}

TEST_F(Members, EndingTheMeetingGivesItsLeaveCodeAndALastRequestStillGoesOut) {
  ASSERT_NO_FATAL_FAILURE(JoinAndWait());
  meeting_.Order("end_meeting", {{"meeting", "meeting-1"}});
  ASSERT_SOON(Seen("leave 0"));
  // Patching the answer to responseCode 403 leads to leave code 15, where the end of the meeting
  // gave 0.
  meeting_.Order("script", {{"message_type", "hangupall"}, {"patch", {{"responseCode", 403}}}});
  service_->RequestApi("meeting_control", "hangupall", json::object());
  ASSERT_SOON(Seen("leave 15"));

  // Leave follows at once, so this request must still be sent while the service is shutting down.
  Client("m2")->hangupConferenceCall();
  service_->Leave();
  ASSERT_SOON(Received("hangup").size() == 1);
  EXPECT_EQ(Received("hangup")[0]["body"],
            R"({"appointmentId": 1, "memberUuid": "m2", "type": "Pelmor,FreeSWITCH"})"_json);
}

}  // namespace
