/*
 * Tests the way into a meeting and out again: the requests sent, the leave code for a refusal or a
 * silence, leaving at different stages, and joins with devices missing or failing. A typical test
 * first scripts a server's answer or sets devices and timings, then joins, then compares the
 * notices with what the servers recorded. A script order with no patch or code leaves that request
 * unanswered. Without ActiveConference a join stops short of the media server, which some tests
 * use to hold it there.
 */
#include <filesystem>
#include <thread>

#include "OrvisaUISDK/toast_manager.h"
#include "Utils/user_config.h"
#include "conference/conference_fixture.h"
#include "rtcsdk/media_setting.h"
#include "support/log_copy.h"
#include "testing/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using Joining = ConferenceFixture;

// The caller owns the toast, which is deleted at the end of the expression that uses it. The
// result is dereferenced unchecked, so a toast has to be waiting.
std::unique_ptr<OVToastMessage> TakeToast() {
  return std::unique_ptr<OVToastMessage>(OVToastManager::GetOVToastManagerInst()->GetSinkToastMessage());
}

TEST_F(Joining, TheServersHearTheRightRequestsAndTheLogHoldsNoSecret) {
  // Made before the join, because the checks at the end are about what is absent from everything
  // the join writes.
  test_support::LogCopy log;
  // The test waits for a keepalive, the "info" request, so one has to come soon.
  timings_.heartbeat = 100ms;
  // Puts a real credential into the answer, so that the log has something to mask.
  meeting_.Order("script", {{"message_type", "meetinginfo"},
                            {"patch", {{"data", {{"iceServers", meeting_.facts()["ice_servers"]}}}}}});
  ASSERT_NO_FATAL_FAILURE(Enter());
  ASSERT_SOON(!Received("info").empty() && !Records("enterRoom").empty());

  json requests;
  for (const json& request : meeting_.Order("received", {{"member", "me"}})) {
    // Keepalives come by the clock, at no fixed place among the others. Without them the rest can
    // be compared as one exact, ordered list.
    if (request["messageType"] != "info") requests.push_back({request["topic"], request["messageType"]});
  }
  EXPECT_EQ(
      requests,
      R"([["wsmessage", "register_getconfig"], ["meeting_control", "meetinginfo"], ["meeting_status", "memberlist"]])"_json);
  const std::string& token = config_.meeting_token;
  EXPECT_EQ(Received("register_getconfig")[0]["body"], json({{"token", token}}));
  EXPECT_EQ(Received("info")[0]["body"], json({{"token", token}, {"type", "keepalive"}, {"version", "1"}}));
  const json info = Received("meetinginfo")[0];
  EXPECT_EQ(info["from"], R"({"sessionId": "me", "sdkType": "windows_pc", "version": "1.3.2"})"_json);
  EXPECT_EQ(info["body"]["meetingUuid"], "meeting-1");
  EXPECT_TRUE(info["body"]["iceServers"]["iceDetection"].contains("iceRtt"));
  EXPECT_EQ(Received("memberlist")[0]["body"], R"({"eventId": 10001, "appointmentId": 1})"_json);
  EXPECT_EQ(MediaReceived("register")[0]["body"],
            json({{"appointmentId", 1}, {"zone", "local"}, {"memberUuid", "me"}, {"token", token}}));

  json create = MediaReceived("create")[0]["body"];
  EXPECT_EQ(create["traceId"], Received("info")[0]["traceId"]);
  // These fields have no value that could be written down here, so they must only be present. The
  // remainder is compared as a whole, which makes an extra field fail as well as a missing one.
  for (const char* varying : {"traceId", "mediaSid", "sid", "turnIp"})
    EXPECT_TRUE(create.erase(varying)) << varying;
  EXPECT_EQ(create, R"({
    "enableBgm": false, "bizType": "conference", "room": "meeting-1", "ptype": "mux-pubsub", "mtype": "main",
    "joinReason": "normalPublisherStreamJoin", "recvVideoDefault": false, "display": "user-me", "empId": "user-me",
    "participant": "me", "clientAppId": "tests", "gzipSdp": true, "subBizType": "video", "version": 2})"_json);
  EXPECT_EQ(service_->MasterUserId(), "user-me");
  EXPECT_EQ(Records("enterRoom")[0]["sessionId"], MediaState()["sid"]);

  // The text breaks off inside the token's string, so it cannot be parsed. The log must report
  // that without quoting the token.
  meeting_.Order("send", {{"member", "me"}, {"messages", {"{\"token\": \"" + token}}});
  ASSERT_SOON(log.text().find("no JSON object") != std::string::npos);
  service_->Leave();
  ASSERT_SOON(meeting_.Order("members", {{"meeting", "meeting-1"}}).empty());
  EXPECT_EQ(MediaReceived("hangup").size(), 1u);
  EXPECT_THAT(log.text(), HasSubstr(R"("credential":"***")"));
  EXPECT_THAT(log.text(), Not(HasSubstr(token)));
  EXPECT_THAT(log.text(),
              Not(HasSubstr(meeting_.facts()["ice_servers"][0]["credential"].get<std::string>())));
}

TEST_F(Joining, EveryRefusalEndsInItsLeaveCode) {
  // Each row holds the expected notice, the order and its arguments. A refusal that carries a
  // message shows it, as in "leave 14: busy"; a null code or a field of the wrong type, such as
  // the appointmentId "7" given as text, yields the bare code.
  const json cases = R"([
    ["leave 14: busy", "script", {"message_type": "register_getconfig", "patch": {"responseCode": 503, "responseMsg": "busy"}}],
    ["leave 14", "script", {"message_type": "register_getconfig", "patch": {"responseCode": null}}],
    ["leave 14", "script", {"message_type": "register_getconfig", "patch": {"body": {"rlxInfo": {"project": 1}}}}],
    ["leave 14: oops", "script", {"message_type": "meetinginfo", "patch": {"responseCode": 500, "responseMsg": "oops"}}],
    ["leave 14", "script", {"message_type": "meetinginfo", "patch": {"data": {"appointmentId": "7"}}}],
    ["leave 14", "script", {"message_type": "meetinginfo", "patch": {"data": {"memberInfo": []}}}],
    ["leave 6", "media_script", {"message_type": "create", "code": 432}],
    ["leave 7", "media_script", {"message_type": "create", "code": 431}],
    ["leave 9", "media_script", {"message_type": "create", "code": 404}]])"_json;
  for (const json& refusal : cases) {
    SCOPED_TRACE(refusal.dump());
    // A script is used up by the answer it changes. Otherwise the refused register_getconfig of
    // the first rows would keep the later rows from getting as far as meetinginfo or create.
    meeting_.Order(refusal[1], refusal[2]);
    Join();
    service_->ActiveConference();
    ASSERT_SOON(Seen(refusal[0]));
    EXPECT_FALSE(Seen("entered"));
  }

  config_.meeting_token = "forged";
  Join();
  ASSERT_SOON(Seen("leave 14: wrong token"));
  config_.meeting_token = "";
  Join();
  ASSERT_SOON(Seen("leave 16"));
  // Compares the whole list, so not even "devices known" may come along with this leave.
  EXPECT_THAT(Notices(), ElementsAre("leave 16"));
}

TEST_F(Joining, AnEngineThatDoesNotStartIsReportedAndTheJoinGoesNoFurther) {
  for (const auto& [setting, notice] : {std::pair{"denied", "leave 12"}, {"no such device", "leave 16"}}) {
    const test_support::ScopedEnv devices("TAUREL_DEVICES", setting);
    Join();
    service_->ActiveConference();
    ASSERT_SOON(Seen("devices known"));
    // The order counts: the leave is reported first. The list also has no "add me", which shows
    // that the join stopped at this point.
    EXPECT_THAT(Notices(), ElementsAre(notice, "devices known"));
  }
}

TEST_F(Joining, SilenceEndsInTheTimeOut) {
  timings_.join = 1500ms;
  // The second case is an answer, but a refused member list is not reported as a refusal. Code 500
  // for meetinginfo gives "leave 14", while here the join just runs into its time-out.
  for (
      const json& silence :
      R"([{"message_type": "register_getconfig"}, {"message_type": "memberlist", "patch": {"responseCode": 500}}])"_json) {
    meeting_.Order("script", silence);
    Join();
    service_->ActiveConference();
    ASSERT_SOON(Seen("leave 17"));
    EXPECT_FALSE(Seen("entered"));
  }
}

TEST_F(Joining, AServerThatIsNotTrustedNeverSeesTheToken) {
  test_support::LocalServer impostor("meeting");
  config_.meeting_domain = impostor.facts()["domain"];
  timings_.join = 1s;
  Join();
  ASSERT_SOON(Seen("leave 17"));
  // The time-out alone would not prove that nothing was sent, so the impostor itself is asked what
  // it received.
  EXPECT_EQ(impostor.Order("received", {{"member", "me"}}), json::array());
}

TEST_F(Joining, TimeInThePreJoinDialogDoesNotCountTowardsTheTimeOut) {
  // The first join loads the engine, so the second is the quicker one.
  const auto start = std::chrono::steady_clock::now();
  Join();
  // The second "add me" comes from the member list, and with it the join is as far as it gets
  // without ActiveConference.
  ASSERT_SOON(Seen("add me") == 2);
  // Scales the limit to the machine: if the first join took 3 s, it becomes 2 s + 2 * 3 s = 8 s,
  // which leaves the quicker second join ample time.
  timings_.join = 2s + 2 * std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start);

  Join();
  ASSERT_SOON(Seen("add me") == 2);
  // Lets one whole time-out pass, so false is the good result here.
  EXPECT_FALSE(test_support::ProcessEventsUntil([&] { return Seen("leave 17"); }, timings_.join));
  EXPECT_EQ(MediaReceived("register").size(), 0u);

  // With create unanswered the join cannot finish, so once the clock runs the time-out has to
  // come.
  meeting_.Order("media_script", {{"message_type", "create"}});
  // Called twice on purpose: the media server must still see a single registration.
  service_->ActiveConference();
  service_->ActiveConference();
  // The time-out runs from here, and on a slow machine it may be longer than a wait's own patience.
  ASSERT_TRUE(test_support::ProcessEventsUntil([&] { return Seen("leave 17"); },
                                               timings_.join + test_support::kPatience));
  EXPECT_EQ(MediaReceived("register").size(), 1u);
}

TEST_F(Joining, LeavingAtAnyStageEndsAllNoticesAndTheNextJoinWorks) {
  // The servers remember the earlier joins too.
  size_t registers = 0;
  size_t media_registers = 0;
  // Listed in the order a join passes through them. The notices start empty at each Join but the
  // servers' records do not, so those conditions compare with the counts taken just before. The
  // counters are captured by reference, so each round sees its own values.
  const std::function<bool()> stages[] = {
      [&] { return true; },
      [&] { return Received("register_getconfig").size() > registers; },
      [&] { return Seen("devices known"); },
      [&] { return Seen("add me"); },
      [&] { return MediaReceived("register").size() > media_registers; },
      [&] { return Seen("entered"); },
      [&] { return !service_->SmallClients().empty(); },
  };
  for (const auto& reached : stages) {
    for (const bool call_leave : {true, false}) {
      // Destroyed before the counts are read, so that the previous service cannot add a request
      // after them.
      service_.reset();
      registers = Received("register_getconfig").size();
      media_registers = MediaReceived("register").size();
      Join();
      service_->ActiveConference();
      ASSERT_SOON(reached());
      // In this case the reset of the next round destroys the service at the stage just reached,
      // without a Leave. After the last round it lives on and is left below.
      if (!call_leave) continue;
      service_->Leave();
      Forget();
      service_->Refresh();
      service_->DesktopShare();
      service_->OnConnectState(OVRTCMediaSdk::kRTCEventConnected, nullptr);
      // Gives callbacks from other threads time to turn up before the list is found empty.
      std::this_thread::sleep_for(50ms);
      EXPECT_THAT(Notices(), ElementsAre());
    }
  }

  service_->Leave();
  Forget();
  // The service's own Join, not the fixture's: the same object that has left is used again, with
  // the callbacks it already has.
  service_->Join();
  ASSERT_SOON(Seen("entered") && !service_->SmallClients().empty());
  EXPECT_EQ(Inspect()["moving"], true);
}

TEST_F(Joining, ACallbackMayLeave) {
  meeting_.Order("add_members", {{"meeting", "meeting-1"}, {"members", {"first", "second"}}});
  meeting_.Order("media_script", {{"message_type", "create"}});
  Join();
  // The member list ends with the user, who is added a second time there: a callback swapped in before
  // that would already leave over the first list.
  ASSERT_SOON(Seen("add second") && Seen("add me") == 2);
  service_->RegAddClient([service = service_.get()](void*) { service->Leave(); });
  Forget();
  meeting_.Order("send", R"({"member": "me", "messages": [{"data": {"topic": "meeting", "body": {
    "eventId": 22, "memberList": [{"memberUUID": "third"}, {"memberUUID": "fourth"}]}}}]})"_json);
  ASSERT_SOON(Seen("add third"));
  // Once the service is gone nothing can add to the list, so the comparison is final.
  service_.reset();
  // The callback leaves while the list of two is being worked through, so "add fourth" must not
  // follow.
  EXPECT_THAT(Notices(), ElementsAre("add third"));
}

TEST_F(Joining, AWronglyTypedSettingIsSkippedAndTheOthersApply) {
  auto* const settings = OVRTCMediaSetting::GetInstance();
  // The settings are a singleton that outlives a test, so the expected value is whatever stood
  // there before and not a fixed default.
  const int howling_before = settings->GetHowlingMsgCount();
  meeting_.Order("script", R"({"message_type": "register_getconfig", "patch": {"body": {"clientConfig": {
    "howlingMsgCount": "many", "ajbMaxPackets": 120, "opusPacketLostUp": "0.25", "opusPacketLostDown": "none"}}}})"_json);
  Join();
  ASSERT_SOON(Seen("devices known"));
  EXPECT_EQ(settings->GetHowlingMsgCount(), howling_before);
  EXPECT_EQ(settings->GetJBMaxBuffer(), 120);
  // Written as text in the message, but still a number. 0.25 is exact in binary, so comparing
  // floats for equality works.
  EXPECT_EQ(settings->GetOpusPacketLostUp(), 0.25f);
  EXPECT_EQ(settings->GetOpusPacketLostDown(), 0.f);
}

TEST_F(Joining, TheSoundIsDumpedOnlyWhenAStoredPreferenceAsksForIt) {
  constexpr char kDump[] = "webrtc-audio.aecdump";
  // A dump left by an earlier run would fail the first check.
  std::filesystem::remove(kDump);
  const test_support::TempDir folder;
  UserConfig* const preferences = UserConfig::getInstance();
  // Without the file every switch reads true.
  preferences->SetConfigFilePath(folder.path().value());
  std::filesystem::remove(folder.Path("\\app_cfg.xml").value());
  // Shows that a plain read says true although nothing is stored. The missing dump below then
  // proves that the join does not go by that answer alone.
  ASSERT_TRUE(preferences->GetUserPerferenceValue("enableAecDump"));
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_FALSE(std::filesystem::exists(kDump));
  service_->Leave();

  preferences->SetConfigFilePath(folder.path().value());
  ASSERT_TRUE(preferences->SetUserPerference("enableAecDump", true));
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_TRUE(std::filesystem::exists(kDump));
  // The service goes first, because Windows may refuse to delete a file that is still open, and
  // this form of remove throws on an error.
  service_.reset();
  std::filesystem::remove(kDump);
}

TEST_F(Joining, WithoutACameraTheMeetingIsAudioOnly) {
  meeting_.SetDevices("microphone;speaker");
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_FALSE(service_->IsVideoMeeting());
  EXPECT_FALSE(service_->OwnClient()->hasLocalVideoDevice());
  EXPECT_EQ(TakeToast()->ToastMessageType(), kToastNoCamera);
  const json published = Inspect();
  // No width means that the server decoded no picture, while the tone shows that the sound still
  // arrived.
  EXPECT_FALSE(published.contains("width"));
  EXPECT_NEAR(published["tone"], 440, 10);
  ASSERT_SOON(Records("mediaError").size() == 1);
  EXPECT_EQ(Records("mediaError")[0]["errMsg"], "No Camera");
}

TEST_F(Joining, ACameraThatDoesNotOpenLeavesTheSoundAndAnUnmuteMeanwhileCounts) {
  meeting_.SetDevices("camera:file=missing;microphone;speaker");
  Join();
  ASSERT_SOON(service_->OwnClient());
  OVFeedClient& own = *service_->OwnClient();
  own.muteAudio(true, false);
  // This line is written when the muted stream has been made and no client holds it yet.
  const test_support::LogCopy log([&](std::string_view line) {
    // Changes only the flag and does not call muteAudio, so the service has to look at it again
    // when the client takes the stream. If it did not, the stream would stay as muted as it was
    // made and the tone of 440 would be missing at the end.
    if (line == "access camera deny.") own.audioMuted = false;
  });
  service_->ActiveConference();
  ASSERT_SOON(Seen("online me") && !service_->SmallClients().empty());

  EXPECT_FALSE(own.isVideoEnabled());
  EXPECT_EQ(TakeToast()->ToastMessageType(), kToastNoCameraPermission);
  EXPECT_NEAR(Inspect().value("tone", 0), 440, 10);
}

}  // namespace
