/*
 * Drives a real media connection while the test plays the server. What the connection sends
 * collects in the fake transport, from which NextOffer takes the offers in order; Answer replies
 * to one, Announce reports new remote streams, and the resulting events gather in an event log.
 * SetUp has connected and registered before a test body starts. An offer left unanswered holds
 * later requests back, and several tests use this to create a queue.
 */
#include <gmock/gmock.h>

#include <future>

#include "base/strings.h"
#include "rtcsdk/device_manager.h"
#include "rtcsdk/media_connection.h"
#include "rtcsdk/media_setting.h"
#include "support/engine_fixture.h"
#include "support/event_log.h"
#include "support/fake_transport.h"
#include "support/picture_view.h"

namespace {

using namespace OVRTCMediaSdk;
using namespace rtcsdk_test;
using test_support::WaitUntil;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The real engine under a server that the test plays, which lets it hold an answer back at will.
class Connection : public EngineFixture, public OVRTCMediaStreamEventCallback {
 protected:
  void SetUp() override {
    ASSERT_TRUE(provider.createPeerFactory(""));
    connection = std::make_unique<OVRTCMediaConnection>(Json{{"iceServices", "none"}},
                                                        kConnectionModeNoCreate, true, true, server, true);
    connection->connect(&events);
    server->OpenAndRegister();
    // Waits until the registration has taken effect, so that a test does not race with it.
    ASSERT_EQ(events.Await(kRTCEventConnected).size(), 1u);
  }

  void OnStreamEventChange(OVRTCMediaStream*, ZarvRTCStreamState state, const char*) override {
    stream_states.push_back(state);
  }

  // The stream reports to this fixture, so a failed creation shows in stream_states. The object is
  // returned even then.
  std::unique_ptr<OVRTCMediaStream> Open(Json params) {
    params["local"] = true;
    auto stream = std::make_unique<OVRTCMediaStream>();
    stream->initStream(this, params);
    return stream;
  }

  std::unique_ptr<OVRTCMediaStream> OpenCamera(bool enabled = true) {
    return Open(
        {{"id", "me"}, {"mtype", "main"}, {"audio", true}, {"video", true}, {"enableVideo", enabled}});
  }

  std::unique_ptr<OVRTCMediaStream> OpenScreen() {
    return Open({{"id", "share"}, {"mtype", "screen"}, {"screen", true}});
  }

  // Waits until more offers have been sent than were handed out, and returns the oldest new one.
  // Other messages, such as candidates, have no jsep and are passed over. If none comes in time,
  // at() throws and ends the test.
  Json NextOffer() {
    std::vector<Json> offers;
    EXPECT_TRUE(WaitUntil([&] {
      offers.clear();
      for (const Json& message : server->sent.All()) {
        if (message["body"].contains("jsep")) offers.push_back(message);
      }
      return offers.size() > offers_seen;
    }));
    return offers.at(offers_seen++);
  }

  /// Lists one video stream for each id, on an SSRC taken from its first letter.
  void Answer(const Json& offer, const std::vector<std::string>& stream_ids = {}) {
    std::string sdp =
        "v=0\r\nm=video 9 UDP/TLS/RTP/SAVPF 96\r\na=setup:passive\r\na=ice-ufrag:ufrag\r\n"
        "a=ice-pwd:thh3fxmciqo9ogb1ooyubbvd\r\na=fingerprint:sha-256 " +
        base::JoinStrings(std::vector<std::string>(32, "AB"), ":") + "\r\n";
    for (const std::string& id : stream_ids) {
      // The id "bob" gives "a=ssrc:98 msid:bob bobv", as b is 98. Ids in one answer therefore need
      // different first letters.
      sdp += base::StringPrintf("a=ssrc:%d msid:%s %sv\r\n", id[0], id.c_str(), id.c_str());
    }
    server->Respond(offer, {{"jsep", {{"type", "answer"}, {"sdp", sdp}}}});
  }

  /// Answers the next offers, and returns what each of them asked for.
  std::vector<std::string> AnswerNext(int count) {
    std::vector<std::string> requests;
    while (count-- > 0) {
      const Json offer = NextOffer();
      requests.push_back(offer["messageType"]);
      // Gives, for example, "subscribe dave erin". An offer without a list of streams leaves the
      // message type alone.
      for (const std::string id : offer["body"].value("streams", Json::array())) requests.back() += " " + id;
      Answer(offer);
    }
    return requests;
  }

  void Announce(const std::vector<std::string>& ids) {
    Json streams;
    for (const std::string& id : ids) streams.push_back({{"id", id}, {"display", "Name"}, {"mtype", "main"}});
    server->Request("info", {{"type", "newStream"}, {"streams", streams}});
  }

  static std::string SdpOf(const Json& offer) { return offer["body"]["jsep"]["sdp"]; }

  std::vector<ZarvRTCStreamState> stream_states;
  // How many offers NextOffer has handed out, which is also the index of the next one.
  std::size_t offers_seen = 0;
  PictureView view;
  EventLog events;
  FakeTransport* const server = new FakeTransport;  // The connection deletes it.
  // Declared last and so destroyed first, while the event log it reports to still exists.
  std::unique_ptr<OVRTCMediaConnection> connection;
};

TEST_F(Connection, OffersCarryTagsOpusSettingsAndOneLastingSmallLayer) {
  OVRTCMediaSetting::GetInstance()->SetkMSPaceMultiplier(3);
  const auto camera = OpenCamera();
  connection->publishStream(camera.get());
  const Json invite = NextOffer();
  Answer(invite);
  const auto screen = OpenScreen();
  connection->publishStream(screen.get());
  const std::string first = SdpOf(invite);
  // The second offer is left unanswered, as only its text matters here.
  const std::string second = SdpOf(NextOffer());

  EXPECT_THAT(first, HasSubstr("\r\na=fmtp:111 maxaveragebitrate=16000;maxplaybackrate=16000;minptime=10;"
                               "useinbandfec=1;usedtx=1\r\na=rtcp-fb:111 nack\r\n"));
  EXPECT_THAT(second, HasSubstr("\r\na=pelmor: screen share\r\na=pelmor: main me\r\n"));
  EXPECT_THAT(second, EndsWith("\r\na=x-pace-multiplier:3\r\na=x-pace-multiplier:3\r\n"));
  const auto line_after = [](const std::string& sdp, const char* start) {
    // Takes what follows the last occurrence of `start`, up to the end of that line.
    const std::vector<std::string> pieces = base::SplitString(sdp, start);
    return pieces.back().substr(0, pieces.back().find('\r'));
  };
  // Two pieces mean that the group occurs exactly once although two video streams are published.
  // The next check shows that it still has the SSRCs of the first offer.
  EXPECT_EQ(base::SplitString(second, "a=ssrc-group:SIM").size(), 2u);
  EXPECT_EQ(line_after(second, "a=ssrc-group:SIM"), line_after(first, "a=ssrc-group:SIM"));

  EXPECT_TRUE(connection->IsSSRCInSdp("ssrc_" + line_after(first, "a=ssrc-group:SIM") + "_send", true));
  EXPECT_FALSE(connection->IsSSRCInSdp("ssrc", true));
  // Neither ICE password may reach the log: this one is the connection's own, the next is the one
  // that Answer makes up.
  EXPECT_FALSE(log.Mentions(line_after(first, "a=ice-pwd:")));
  EXPECT_FALSE(log.Mentions("thh3fxmciqo9ogb1ooyubbvd"));
}

TEST_F(Connection, PrivateFecReplacesInBandFecOnlyWhenBothSidesAgree) {
  const auto camera = OpenCamera();
  connection->publishStream(camera.get());
  const auto rewrite = [&](const char* answer) {
    return connection->regularSdpString("a=rtpmap:111 opus/48000/2\r\na=fmtp:111 aafec=2\r\n", answer);
  };
  // Our side offers aafec=2 in each case. An answer that does not mention it changes nothing, so
  // in-band FEC and the nack line stay beside it. The same value on both sides removes these two.
  // With 3 against 2 there is no agreement, so aafec goes and the in-band settings remain.
  EXPECT_THAT(rewrite(""), HasSubstr("useinbandfec=1;usedtx=1;aafec=2\r\na=rtcp-fb:111 nack\r\n"));
  EXPECT_THAT(rewrite("a=fmtp:111 aafec=2"), EndsWith("minptime=10;usedtx=1;aafec=2\r\n"));
  EXPECT_THAT(rewrite("a=fmtp:111 aafec=3"), HasSubstr("useinbandfec=1;usedtx=1\r\na=rtcp-fb:111 nack\r\n"));
}

TEST_F(Connection, WaitingRequestsRunOneAtATimeAndKeepTheOrderOfEachId) {
  // Requested before anything is published, and so it waits: the first offer is the one for the
  // camera.
  connection->subscribeStream({"early", "bob"});
  const auto camera = OpenCamera();
  connection->publishStream(camera.get());
  const Json invite = NextOffer();

  connection->unsubscribeStream("bob");
  connection->subscribeStream({"bob", "carol"});
  OVRTCMediaStream starts_no_negotiation;
  // Neither this stream, which was never initialised, nor the screen deleted below may lead to an
  // offer, or it would show up among the five that follow.
  connection->publishStream(&starts_no_negotiation);
  connection->publishStream(OpenScreen().get());  // Deleted while it waits.
  Answer(invite);
  // The two lists of two ids were split into single requests while they waited. The one for carol
  // overtakes bob's, which is allowed, because only the order within an id has to hold: bob is
  // subscribed, unsubscribed and subscribed again.
  EXPECT_THAT(AnswerNext(5), ElementsAre("subscribe early", "subscribe bob", "subscribe carol",
                                         "unsubscribe bob", "subscribe bob"));

  // Nothing is waiting now, so the whole list goes out in one request.
  connection->subscribeStream({"dave", "erin"});
  EXPECT_THAT(AnswerNext(1), ElementsAre("subscribe dave erin"));
}

TEST_F(Connection, AStreamDeletedWhileItsUnpublishWaitsLeavesTheOffer) {
  const auto camera = OpenCamera();
  connection->publishStream(camera.get());
  Answer(NextOffer());
  auto screen = OpenScreen();
  connection->publishStream(screen.get());
  const Json sharing = NextOffer();

  // The offer for the screen is still unanswered, so this request has to wait, and the stream is
  // deleted before its turn comes.
  connection->unPublishStream(screen.get());
  screen.reset();
  EXPECT_EQ(connection->findStreamByid("share"), nullptr);
  Answer(sharing);
  EXPECT_THAT(SdpOf(sharing), HasSubstr("screen_share"));
  // The next offer is made after the deletion and must not name the stream in any form.
  EXPECT_THAT(SdpOf(NextOffer()), Not(HasSubstr("share")));
}

// Under the address sanitizer this also shows that the streams nobody was handed are freed.
TEST_F(Connection, RemoteStreamsAreAnnouncedHandedOverAndRemoved) {
  const auto camera = OpenCamera();
  connection->publishStream(camera.get());
  // Three streams in one message make a single event. The second announcement repeats a known id
  // and must not raise another.
  Announce({"bob", "carol", "dave"});
  Announce({"bob"});
  // The answer has a track for "stranger", which was never announced. It is still handed over,
  // while carol and dave, announced but without a track, are not.
  Answer(NextOffer(), {"bob", "stranger"});

  EXPECT_THAT(events.Of(kRTCEventStreamAdded), ElementsAre(R"(["bob","carol","dave"])"));
  EXPECT_THAT(events.Await(kRTCEventStreamSubscribed, 2), ElementsAre("bob", "stranger"));
  EXPECT_EQ(events.Stream("bob")->Display(), "Name");
  EXPECT_EQ(connection->FindRemoteStreamByRemoteTrack(events.Stream("bob")->GetStreamRemoteTrack()),
            events.Stream("bob"));
  // The last id was never known, so its removal must not raise an event. For carol, who was
  // announced but not subscribed, it must.
  for (const char* id : {"bob", "carol", "nobody"})
    server->Request("info", {{"type", "removeStream"}, {"stream", id}});
  EXPECT_THAT(events.Of(kRTCEventStreamRemoved), ElementsAre("bob", "carol"));
}

TEST_F(Connection, ATrackOvertakenByItsRemovalLeavesNoGhostThatHidesTheReturn) {
  int track = 0;
  Announce({"bob"});
  server->Request("info", {{"type", "removeStream"}, {"stream", "bob"}});
  // The track comes after its stream was removed. If it left an entry behind, the announcement
  // below would find bob already known, and the added event would be missing.
  connection->OnAddRemoteVideoTrack(&track, "bob", nullptr);
  EXPECT_THAT(events.Of(kRTCEventStreamSubscribed), ElementsAre());

  Announce({"bob"});
  connection->OnAddRemoteVideoTrack(&track, "bob", nullptr);
  // One event for each announcement, which shows that bob counted as new the second time.
  EXPECT_EQ(events.Of(kRTCEventStreamAdded).size(), 2u);
  EXPECT_THAT(events.Of(kRTCEventStreamSubscribed), ElementsAre("bob"));
}

// The meeting's own signalling tells the owner of the leaving at about the same moment.
TEST_F(Connection, AStreamDeletedOnAnotherThreadOutlastsItsRemovalEvent) {
  int track = 0;
  Announce({"bob"});
  connection->OnAddRemoteVideoTrack(&track, "bob", nullptr);
  // Declared outside the reaction, because the future of std::async waits in its destructor.
  // Inside, it would wait for a deletion that is itself held up by the running event.
  std::future<void> deleted;
  events.reaction = [&](EventLog::Code, const std::string&) {
    deleted = std::async(std::launch::async, [&] { events.DeleteStreams(); });
    // The timeout is the expected result: while the event is being delivered, the deleting thread
    // must still be blocked.
    EXPECT_EQ(deleted.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  };
  server->Request("info", {{"type", "removeStream"}, {"stream", "bob"}});
  // Shows that the reaction ran at all, as its check would otherwise be skipped unnoticed.
  EXPECT_TRUE(deleted.valid());
}

TEST_F(Connection, StreamCreationReportsWhatWentWrong) {
  // A screen together with a camera is refused, and so is an audio setting that is not a boolean.
  Open({{"screen", true}, {"video", true}});
  Open({{"audio", "yes"}});
  // The exchange empties the list, so that the next check sees only the states that follow.
  EXPECT_THAT(std::exchange(stream_states, {}), ElementsAre(kStreamCreateFailed, kStreamCreateFailed));

  // A camera that cannot be found costs the stream only its video. The refusal is reported first,
  // and then the creation with audio alone.
  const auto stream = Open({{"audio", true}, {"video", true}, {"cameraId", "unplugged"}});
  EXPECT_THAT(stream_states, ElementsAre(kStreamCameraDenied, kStreamCreated));
  EXPECT_FALSE(stream->hasVideo());
  EXPECT_EQ(stream->AudioTrackId(), "audio_" + stream->getStreamId());
}

// What hosts declare for the camera stream's creation: with the effect settings, and without as before.
[[maybe_unused]] constexpr void* (OVRTCMediaProvider::*kWithEffects)(
    std::string, std::string, bool&, bool&, int, int, int, bool, bool, bool, int, bool, bool, std::string,
    bool, bool, bool, std::string, std::string) = &OVRTCMediaProvider::createVideoStreamWithId;
// Both pointers are checked by the compiler: the build breaks if an overload with exactly this
// signature is no longer there.
[[maybe_unused]] constexpr void* (OVRTCMediaProvider::*kWithoutEffects)(std::string, std::string, bool&,
                                                                        bool&, int, int, int, bool, bool) =
    &OVRTCMediaProvider::createVideoStreamWithId;

TEST_F(Connection, EffectSettingsAreCheckedAndLeaveTheCameraAsItIs) {
  const auto stream = Open({{"audio", true},
                            {"video", true},
                            {"enableBeautifier", true},
                            {"beauty_type", "soft"},
                            {"bgpic_index", 9},
                            {"bgpic_path", "/pictures/9.png"},
                            {"bgblur_support", true},
                            {"beauty_support", true},
                            {"bgblur_use_gpu", false},
                            {"enableHandRecog", true},
                            {"bgblur_green_screen_mode", true},
                            {"cache_path", "/cache"}});
  EXPECT_THAT(std::exchange(stream_states, {}), ElementsAre(kStreamCreated));
  EXPECT_TRUE(stream->hasVideo() && stream->hasAudio());

  // An index given as text is refused. Index 7 needs a path that is text, so the number is refused
  // as well, while index 6 is accepted with the same wrong path.
  Open({{"video", true}, {"bgpic_index", "9"}});
  Open({{"video", true}, {"bgpic_index", 7}, {"bgpic_path", 7}});
  Open({{"video", true}, {"bgpic_index", 6}, {"bgpic_path", 7}});
  EXPECT_THAT(stream_states, ElementsAre(kStreamCreateFailed, kStreamCreateFailed, kStreamCreated))
      << "a built-in picture needs no path";
}

TEST_F(Connection, ACameraSwitchKeepsTheViewsAndTheMute) {
  // The stream starts with its video muted, so the black picture after the switch shows that the
  // new camera has taken over the mute. The blue one after unmuting shows that it has taken over
  // the view too.
  const auto camera = OpenCamera(false);
  connection->publishStream(camera.get());
  camera->PlayWithView(&view, true);
  camera->ChangeVideoInputDevice("blue");
  EXPECT_TRUE(view.Shows(kBlack));
  camera->muteVideo(false);
  EXPECT_TRUE(view.Shows(kBlue));

  // This view is closed while there is no camera at all. It must also leave the list of views kept
  // for the next camera, or the switch below would start drawing into it again. The object stays
  // alive here so that its pictures can still be counted.
  auto closed_meanwhile = std::make_unique<PictureView>();
  camera->PlayWithView(closed_meanwhile.get(), true);
  camera->ChangeVideoInputDevice("unplugged");
  // The failed switch leaves no video track, yet the first view has to come back with the next
  // camera.
  EXPECT_EQ(provider.getVideoTrack(), nullptr);
  camera->StopPlayWithView(closed_meanwhile.get());
  const int frames_when_closed = closed_meanwhile->count();

  connection->ChangeVideoInputDevice(OVRTCMediaDeviceManager::getInstance()->GetVideoInputDevice().front());
  EXPECT_TRUE(view.Shows(kRed));
  EXPECT_EQ(closed_meanwhile->count(), frames_when_closed);
  EXPECT_EQ(connection->GetSendVideoTrackId(), "cameraTest");
}

TEST_F(Connection, ADeletedScreenStreamTakesOnlyItsOwnViewsAlong) {
  const auto camera = OpenCamera();
  camera->PlayWithView(&view, true);
  PictureView screen_view;
  auto screen = OpenScreen();
  screen->PlayWithView(&screen_view, true);
  EXPECT_TRUE(screen_view.Shows(kRed));

  screen.reset();
  // Taken after the deletion. From here on the camera's view must go on showing pictures, while
  // the count of the screen's view stands still.
  const int frames = screen_view.count();
  EXPECT_TRUE(view.Shows(kRed));
  EXPECT_EQ(screen_view.count(), frames);
}

TEST_F(Connection, APluggedInCameraReachesTheChangeFunction) {
  // Static because the function given to the device manager captures nothing and so could not
  // reach a local variable.
  static Recorder<std::string> added;
  OVRTCMediaDeviceManager::getInstance()->SetDidMediaDeviceEvent([](bool is_new, OVRTCMediaDevice* device) {
    // Removals are ignored, so only the new camera is expected in the list.
    if (is_new) added.Add(device->id);
  });
  Plug("camera:id=usb; microphone; speaker");
  EXPECT_THAT(added.Await(1), ElementsAre("usb"));
}

TEST_F(Connection, IceStatesBecomeEventsUntilTheHangup) {
  using namespace taurel;
  for (const auto state : {kIceConnectionFailed, kIceConnectionConnected, kIceConnectionCompleted}) {
    connection->OnIceConnectionChange(state, nullptr);
  }
  // Arrives after the connection was completed and must not be sent. After the next failure
  // candidates count again, which is why "restart" is sent.
  connection->OnIceCandidate("late", "audio", 0, -1, kNetworkLoopback);
  connection->OnIceConnectionChange(kIceConnectionFailed, nullptr);
  connection->OnIceCandidate("restart", "audio", 0, -1, kNetworkLoopback);
  connection->hangUp();
  // After the hangup a failure must no longer become an event.
  connection->OnIceConnectionChange(kIceConnectionFailed, nullptr);

  // The first failure came before a connection existed and carries 401, the second came after one
  // and carries 402.
  EXPECT_THAT(events.Of(kRTCEventIceFailed), ElementsAre(HasSubstr("401"), HasSubstr("402")));
  EXPECT_THAT(events.Of(kRTCEventIceConnected), ElementsAre(R"({"candidate":"end-of-candidates"})"));
  const std::vector<Json> sent = server->sent.All();
  // Connected and completed together send only one end-of-candidates message, followed by the
  // candidate "restart". The third message is counted but its content is not checked.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0]["body"]["candidate"], "end-of-candidates");
  EXPECT_EQ(sent[1]["body"]["candidate"],
            R"({"candidate":"restart","sdpMid":"audio","sdpMLineIndex":0})"_json);
}

TEST_F(Connection, OnlyChatAndNewSignalsOfTheDataChannelAreReported) {
  // The first signal is reported and sets the mark at 7, so the one with 5 counts as old. A
  // message marked as a response is not reported, and neither are those with a sequence number
  // that is text, content that is missing or not an object, a type that is not text, or bytes that
  // are not JSON.
  for (const std::string text : {
           R"({"type":"signal","content":{"cmd":"a","seq":7}})",
           R"({"type":"signal","content":{"cmd":"old","seq":5}})",
           R"({"type":"signal","content":{"cmd":"reply","seq":9,"response":true}})",
           R"({"type":"signal","content":{"cmd":"text","seq":"9"}})",
           R"({"type":"signal","content":[]})",
           R"({"type":"chatMsg"})",
           R"({"type":3,"content":{}})",
           "\xff",
           R"({"type":"chatMsg", "content":{}})",
       }) {
    connection->OnReceivedMsgFromRemoteDataChannel(text.data(), text.size());
  }
  EXPECT_THAT(events.Of(kRTCEventDataChannelMessage),
              ElementsAre(R"({"content":{"cmd":"a","seq":7},"type":"signal"})",
                          R"({"content":{},"type":"chatMsg"})"));
  // The accepted signal also turns up in the log with `response` added.
  EXPECT_TRUE(log.Mentions(R"(msg:{"content":{"cmd":"a","response":true,"seq":7},"type":"signal"})"));
}

TEST_F(Connection, StatisticsLeaveOutWhatTheyCannotPlace) {
  const taurel::RtcStatsValue heard[] = {{"mediaType", "audio"}, {"bytesRecv", "5"}, {"oLevel", nullptr}};
  const taurel::RtcStatsValue foreign[] = {{"mediaType", "video"}, {"bytesSent", "5"}, {"trackId", "other"}};
  // The second report names a track that does not belong to this connection, and the third has no
  // type, so both are left out. In the first, the entry with a null value is dropped and the other
  // two are kept.
  const taurel::RtcStatsReport reports[] = {
      {"", "ssrc", 0, heard, 3}, {"", "ssrc", 0, foreign, 3}, {"", nullptr, 0, heard, 3}};
  taurel::RtcStatsReportArray array{3, reports};
  std::vector<Json> delivered;
  connection->SetUploadStatsCb([&](Json stats) { delivered.push_back(stats); });
  connection->OnStatsReport(&array);
  connection->hangUp();
  // Statistics that arrive after the hangup must not be delivered, so one result remains from the
  // two calls.
  connection->OnStatsReport(&array);
  EXPECT_EQ(Json(delivered), R"([{"audio":[{"bytesRecv":"5","mediaType":"audio","receiveAudio":true}],
                                  "hardwareStatus":null,"videoBwe":null}])"_json);
}

TEST_F(Connection, MayBeDeletedInsideTheConnectedEvent) {
  // Deletes the connection from SetUp, and with it the server that it owns, so `server` must not
  // be used in this test.
  connection.reset();
  EventLog log_of_second;
  // Deletes the connection while it is still delivering the event, so nothing after the callback
  // may touch the object.
  log_of_second.reaction = [this](EventLog::Code, const std::string&) { connection.reset(); };
  connection = std::make_unique<OVRTCMediaConnection>(nullptr, kConnectionModeNoCreate, true, true,
                                                      new FakeTransport, true);
  connection->connect(&log_of_second);
  connection->ConnectSignaling(true);
  EXPECT_EQ(log_of_second.Await(kRTCEventConnected).size(), 1u);
  // The deletion inside the event has to take the engine down as well.
  EXPECT_EQ(provider.getCurrentAvengine(), nullptr);
}

TEST_F(Connection, AHangupResponseDisconnectsBeforeItsEvent) {
  // The response belongs to no request of this test, and still has to end the connection and raise
  // the event once.
  server->Respond({{"messageType", "hangup"}, {"requestId", "x"}});
  EXPECT_EQ(events.Of(kRTCEventHangup).size(), 1u);
  EXPECT_TRUE(log.Mentions("signalDisConnect"));
  // The connection is already over, so a hangup by the user must not raise an event of its own.
  connection->hangUp();
  EXPECT_THAT(events.Of(kRTCEventHangupWithInfo), IsEmpty());
}

}  // namespace
