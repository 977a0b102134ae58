/*
 * Runs whole meetings with picture and sound and checks them from both ends: what the media server
 * decodes of this client, and what render layers show of a guest. Test cameras have a plain ground
 * colour and microphones a steady tone, so one pixel or one frequency tells which source arrived.
 * The guest obeys text commands, and failures are forced by orders to the servers or handed
 * straight to OnConnectState. A remote client exists only once the service has added it, so tests
 * wait for a notice or a stream before they use one.
 */
#include <QImage>
#include <thread>

#include "DeviceManager/device_manager.h"
#include "MediaStatus/media_status_service.h"
#include "OrvisaUISDK/global_data.h"
#include "Utils/user_persistent_data.h"
#include "base_view/common/control/render_layer.h"
#include "conference/conference_fixture.h"
#include "rtcsdk/device_manager.h"

namespace {

using namespace std::chrono_literals;
using namespace OVRTCMediaSdk;

// The highest decoded peak that still counts as a muted microphone.
constexpr int kLoudestSilence = 50;
// These must match what the test devices show by default. They carry no alpha, which QColor
// ignores when it is made from a QRgb.
constexpr QRgb kOwnCamera = 0x2040e0;
constexpr QRgb kGuestCamera = 0xe02020;
constexpr QRgb kGuestScreen = 0x20c040;

/// Generous, because the OpenGL layer does not expand the video range.
bool Resembles(QColor seen, QColor wanted) {
  // A wanted 224 accepts 185 and up, a wanted 32 anything up to 71. Any two of the colours above
  // differ by more than 80 in some channel, so no picture can resemble both.
  return std::abs(seen.red() - wanted.red()) < 40 && std::abs(seen.green() - wanted.green()) < 40 &&
         std::abs(seen.blue() - wanted.blue()) < 40;
}

bool Resembles(const nlohmann::json& inspected, QColor wanted) {
  // The server's colour has no leading #, which QColor needs to read it as a hex value.
  return Resembles(QColor(("#" + inspected.value("color", "")).c_str()), wanted);
}

/// A window with one render layer.
class Tile {
 public:
  explicit Tile(OVFeedClient* client) {
    window_.resize(320, 200);
    layer_->SetGeometry(0, 0, 320, 200);
    layer_->BindFeedClient(client, false);
    EXPECT_TRUE(test_support::ShowAndWait(window_));
  }

  /// Whether pictures with that ground colour keep arriving.
  bool Plays(QColor ground) {
    std::vector<QImage> seen;
    return test_support::ProcessEventsUntil([&] {
      const QImage image = window_.grab().toImage();
      // The pixel near the corner stands for the ground. A picture counts only if it differs from
      // the last one counted, so a frozen frame counts once and never reaches three.
      if (Resembles(image.pixelColor(4, 4), ground) && (seen.empty() || image != seen.back()))
        seen.push_back(image);
      return seen.size() >= 3;
    });
  }

  QWidget& window() { return window_; }
  RenderLayer& layer() { return *layer_; }

 private:
  QWidget window_;
  // Declared after window_, which must exist when Create is given its address.
  RenderLayer* layer_ = RenderLayer::Create(&window_);
};

class Media : public ConferenceFixture {
 protected:
  /// Silence comes in so few packets that a full inspection would wait ten seconds for enough of them.
  json InspectSilence() {
    json seen;
    EXPECT_TRUE(test_support::ProcessEventsUntil([&] {
      // One second may be too short to yield both values, so the order is repeated until a single
      // answer has them. A client that sends no picture at all would therefore fail here.
      seen = meeting_.Order("media_inspect", {{"participant", "me"}, {"limit_s", 1}});
      return seen.contains("peak") && seen.contains("color");
    }));
    return seen;
  }
};

class MediaInLayer : public ConferenceFixture, public testing::WithParamInterface<int> {
 protected:
  // The mode is global, so it is set before a test makes its layers and put back afterwards for
  // the tests that follow.
  MediaInLayer() { GlobalData::RENDERMODE = GetParam(); }
  ~MediaInLayer() override { GlobalData::RENDERMODE = 0; }
};

TEST_P(MediaInLayer, ASecondProcessIsSeenFollowedAndSeenAgainAfterRejoining) {
  auto guest = meeting_.AddGuest("guest");
  Join();
  ASSERT_SOON(Seen("add guest"));
  // Both are bound before their streams exist.
  Tile own(service_->OwnClient());
  Tile remote(Client("guest"));
  service_->ActiveConference();
  ASSERT_SOON(HasStream("guest"));
  // The join asks for no video by default (recvVideoDefault is false), so the guest's picture has
  // to be requested, and once more after the guest has rejoined.
  service_->StreamVideo(Client("guest"), true);
  ASSERT_TRUE(own.Plays(kOwnCamera));
  ASSERT_TRUE(remote.Plays(kGuestCamera));
  test_support::SaveScreenshot(remote.window(), QString("remote_video_mode_%1").arg(GetParam()));

  guest->Do("mute");
  guest->Do("chat 你好");
  ASSERT_SOON(Seen("mute guest") && Seen("guest says 你好"));
  EXPECT_FALSE(Client("guest")->isAudioEnabled());
  service_->EnableHDVideo(Client("guest"));
  service_->SendChatMessage("hi");
  // Compared as plain strings, so the order of the keys counts too. It is a superset because other
  // texts may have been sent.
  const auto sent_texts =
      testing::IsSupersetOf({R"({"content":{"cmd":"hd_video","feed_id":"guest"},"type":"signal"})",
                             R"({"content":{"source":"me","text":"hi"},"type":"chatMsg"})"});
  ASSERT_SOON(testing::Value(MediaState()["texts"].get<std::vector<std::string>>(), sent_texts));

  // Five more layers come and go on the same client while the first stays bound. None may take the
  // stream away with it, as the first has to play again later.
  for (int count = 0; count < 5; ++count) ASSERT_TRUE(Tile(Client("guest")).Plays(kGuestCamera));

  EXPECT_EQ(guest->Leave(), 0);
  ASSERT_SOON(Seen("offline guest") && !HasStream("guest"));
  // The same key returns with another colour and size, so a picture left over from the first stay
  // cannot pass for the new one. The tile is not bound again and has to follow by itself.
  guest = meeting_.AddGuest("guest", "camera:color=e0e020,size=320x180,fps=10");
  ASSERT_SOON(HasStream("guest"));
  service_->StreamVideo(Client("guest"), true);
  ASSERT_TRUE(remote.Plays(0xe0e020));

  service_.reset();
  // The tile outlives the service and its clients, so the layer must have let go of a pointer that
  // would now dangle.
  EXPECT_EQ(remote.layer().GetWidgetFeedClient(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(, MediaInLayer, testing::Values(0, 1),
                         [](const auto& mode) { return mode.param ? "Painter" : "OpenGL"; });

TEST_F(Media, JoiningMutedStaysMutedThroughARefresh) {
  config_.mute_audio = config_.mute_video = true;
  // Leaves the create request unanswered, which keeps the media path down until the failure below.
  meeting_.Order("media_script", {{"message_type", "create"}});
  Join();
  service_->ActiveConference();
  ASSERT_SOON(!MediaReceived("create").empty());
  // The mute notices must follow from the member's going online alone, as there is no media path
  // yet.
  meeting_.Order("member_event", {{"member", "me"}, {"event", "online"}});
  ASSERT_SOON(Seen("mute me") && Seen("vmute me"));

  // A failure before the path was ever up rebuilds the connection, but only once.
  char failure[] = R"({"errCode": "401"})";
  // The first failure sends a new create, which is answered because the script is used up. The
  // second must change nothing, so "refreshed" is counted once below.
  for (int count = 0; count < 2; ++count) service_->OnConnectState(kRTCEventIceFailed, failure);
  ASSERT_SOON(Seen("entered") && !service_->SmallClients().empty());
  EXPECT_EQ(Seen("refreshed"), 1);
  const json muted = InspectSilence();
  EXPECT_LE(muted.value("peak", 0), kLoudestSilence);
  EXPECT_FALSE(Resembles(muted, kOwnCamera));

  // With sound flowing again, the full inspection gets its packets in time and can measure the
  // tone.
  service_->OwnClient()->muteAudio(false, true);
  service_->OwnClient()->muteVideo(false, true);
  ASSERT_SOON(Seen("unmute me") && Seen("vunmute me"));
  const json open = Inspect();
  EXPECT_NEAR(open["tone"], 440, 10);
  EXPECT_TRUE(Resembles(open, kOwnCamera)) << open;
}

TEST_F(Media, ARefreshBringsTheVideoBackAndKeepsTheSignalling) {
  const auto guest = meeting_.AddGuest("guest");
  ASSERT_NO_FATAL_FAILURE(Enter());
  ASSERT_SOON(HasStream("guest"));
  service_->StreamVideo(Client("guest"), true);
  Tile remote(Client("guest"));
  Tile own(service_->OwnClient());
  // Mute and share are set up before the hang-up to see what becomes of each: the refresh must
  // keep the mute and drop the share.
  service_->OwnClient()->muteAudio(true, true);
  service_->DesktopShare();
  ASSERT_TRUE(remote.Plays(kGuestCamera));

  meeting_.Order("media_hangup", {{"participant", "me"}, {"cause_code", 602}});
  // The leave is reported, but the service stays as it is and Refresh can start from there.
  ASSERT_SOON(Seen("leave 9"));
  Forget();
  service_->Refresh();
  ASSERT_SOON(Seen("entered") && Seen("add guest"));
  EXPECT_TRUE(Seen("remove screen-me"));
  // Neither tile is bound again and StreamVideo is not called a second time, so the refresh has to
  // restore both pictures itself.
  EXPECT_TRUE(remote.Plays(kGuestCamera));
  EXPECT_TRUE(own.Plays(kOwnCamera));
  EXPECT_LE(InspectSilence().value("peak", 0), kLoudestSilence);
  guest->Do("vmute");
  ASSERT_SOON(Seen("vmute guest"));
  // Still the one registration of the first join: only the media side was built anew, and the
  // guest's "vmute" came over the old signalling connection.
  EXPECT_EQ(Received("register_getconfig").size(), 1u);
}

TEST_F(Media, AnIceRestartWaitsForBothSockets) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  // Refusing keeps the service from reconnecting until "accept", which holds the signalling socket
  // down for the checks in between.
  meeting_.Order("drop", {{"member", "me"}, {"refuse", true}});
  ASSERT_SOON(!Records("ConferenceWssClosed").empty());
  meeting_.Order("media_cut_path", {{"participant", "me"}});
  service_->OnConnectState(kRTCEventIceFailed, nullptr);
  service_->SmallClients();
  // With the signalling down, the failed path must not start a restart yet, so the count stays at
  // 1. It becomes 2 only after the socket is back.
  EXPECT_EQ(MediaState()["ice_generations"], 1);

  Forget();
  meeting_.Order("accept");
  ASSERT_SOON(Seen("network up") && MediaState()["ice_generations"] == 2);
  EXPECT_TRUE(Resembles(Inspect(), kOwnCamera));
  // The path was mended within the same connection, not by a rebuild, which would have given this
  // notice.
  EXPECT_FALSE(Seen("refreshed"));
}

TEST_F(Media, SharingCanBeRepeatedFromEitherSideAndARemoteShareEndsOnesOwn) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  const auto published = [&] { return MediaState()["publications"].contains("screen-me"); };

  for (int round = 1; round <= 2; ++round) {
    service_->DesktopShare();
    // The second call while already sharing must do nothing: after round 1 there is one "add
    // screen-me", after round 2 there are two.
    service_->DesktopShare();
    EXPECT_EQ(Seen("add screen-me"), round);
    EXPECT_EQ(service_->OwnClient()->shareClient, Client("screen-me"));
    ASSERT_SOON(published());
    EXPECT_TRUE(
        Resembles(meeting_.Order("media_inspect", {{"participant", "me"}, {"screen", true}}), 0x808080));
    service_->StopShare();
    EXPECT_EQ(service_->ShareScreenLocalClient(), nullptr);
    ASSERT_SOON(!published());
  }
  // Each of these overtakes the negotiation of the one before.
  for (int round = 0; round < 3; ++round) {
    service_->DesktopShare();
    service_->StopShare();
  }
  // After the quick starts and stops the last request has to win, so this share must really be
  // published.
  service_->DesktopShare();
  ASSERT_SOON(published());

  // Shares that cross would end each other.
  const auto guest = meeting_.AddGuest("guest");
  // The guest has to know of this share before it starts its own, and this side has to know the
  // guest.
  ASSERT_TRUE(guest->WaitFor("add screen-me"));
  ASSERT_SOON(Seen("online guest"));
  for (int round = 1; round <= 2; ++round) {
    guest->Do("share");
    ASSERT_SOON(Seen("add screen-guest") == round);
    OVFeedClient* const share = Client("screen-guest");
    EXPECT_EQ(Client("guest")->shareClient, share);
    EXPECT_EQ(share->name(), "user-guest");
    EXPECT_TRUE(share->locked);
    EXPECT_EQ(service_->ShareFeed(), share);
    service_->StreamVideo(share, true);
    EXPECT_TRUE(Tile(share).Plays(kGuestScreen));
    guest->Do("unshare");
    ASSERT_SOON(Seen("remove screen-guest") == round);
    EXPECT_EQ(Client("guest")->shareClient, nullptr);
  }
  // StopShare was not called for this share, so it was the guest's share that ended it.
  ASSERT_SOON(!published());
}

TEST_F(Media, TheMediaServersNoticesReachTheCallbacksAndMalformedOnesDoNot) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  Forget();
  for (const auto event :
       {kRTCEventStreamAdded, kRTCEventDataChannelMessage, kRTCEventHangupWithInfo, kRTCEventCloseVideo,
        kRTCEventSignalResponseError, kRTCEventSignalState, kRTCEventWebRtcMessage}) {
    // Each event gets a null, broken JSON, JSON that is no object, and objects with fields of the
    // wrong type. None may leave a notice: the causeCode "606" as text does nothing, whereas the
    // number 606 further down gives "leave 1".
    service_->OnConnectState(event, nullptr);
    for (std::string text :
         {"{", "[1]", "7", R"({"type": "chatMsg", "body": 1, "action": "networkAction"})",
          R"({"type": "signal", "content": {"cmd": "sub_video"}, "body": {"causeCode": "606"}})"}) {
      // The text is a string of its own, copied for each call, because the parameter takes a
      // pointer to writable data.
      service_->OnConnectState(event, text.data());
    }
  }
  service_->OnConnectState(kRTCEventConnected, nullptr);

  for (const json& body : R"([{"type": "netGrade", "stream": "me", "grade": 2},
      {"type": "netWeak", "stream": "me", "weak": "false", "status": "DISCONNECTED"},
      {"type": "closeVideo", "stream": "me"}, {"type": "openVideo", "stream": "me"}])"_json) {
    meeting_.Order("media_notify", {{"participant", "me"}, {"body", body}});
  }
  meeting_.Order("media_hangup", {{"participant", "me"}, {"cause_code", 606}});
  ASSERT_SOON(Seen("leave 1"));
  // The exact list also shows that the repeated connected event gave no second "entered". The
  // netGrade message leaves no notice, only the value checked next.
  EXPECT_THAT(Notices(), testing::ElementsAre("weak me", "hide me", "show me", "leave 1"));
  EXPECT_EQ(service_->OwnClient()->netGrade, 2);
  // The status decides here, although the same message has "weak" as "false".
  EXPECT_EQ(service_->OwnClient()->netWeak, OVFeedClient::kNetDisconnected);

  // The media server has hung up by now, so the other causes are handed to the service directly.
  for (const auto& [cause, notice] : {std::pair{200, "leave 0"}, {10001, "leave 2"}, {10002, "leave 3"}}) {
    std::string text = json{{"body", {{"causeCode", cause}}}}.dump();
    service_->OnConnectState(kRTCEventHangupWithInfo, text.data());
    ASSERT_SOON(Seen(notice));
  }
}

TEST_F(Media, DevicesPluggedInAreTakenIntoUseAndDoNoHarmAfterTheMeeting) {
  const std::string camera = "camera:id=usb,color=20c040,size=320x180,fps=10;";
  const std::string audio = "microphone:id=built-in;speaker;microphone:id=headset,tone=1000;";
  meeting_.SetDevices(camera + "microphone:id=built-in;speaker");
  ASSERT_NO_FATAL_FAILURE(Enter());
  auto* const devices = OVDeviceManager::getInstance();

  meeting_.SetDevices(camera + audio);
  // The tone moves from 440 to 1000 without a call from the test, so the new microphone was taken
  // into use by itself.
  ASSERT_SOON(Seen("device changed") && std::abs(Inspect().value("tone", 0) - 1000) < 10);
  // Three changes without a pause between them. The last one has to win, which the tone of 440
  // shows.
  for (const char* id : {"built-in", "headset", "built-in"}) {
    devices->SetCurrentAudioInputDevId(devices->GetDeviceByAndType(id, kMediaDeviceAudioInput));
  }
  ASSERT_SOON(std::abs(Inspect().value("tone", 0) - 440) < 10);
  EXPECT_EQ(devices->GetCurrentAudioInputIndex(), 1);

  meeting_.SetDevices(audio);
  ASSERT_SOON(!devices->GetCurrentVideoInput());
  // The same id comes back in another colour, so the new picture can be told from the old one.
  meeting_.SetDevices("camera:id=usb,color=e02020,size=320x180,fps=10;" + audio);
  ASSERT_SOON(!Records("switchVideoDevice").empty() && Resembles(Inspect(), 0xe02020));
  EXPECT_EQ(Records("switchVideoDevice")[0]["before"], "no camera");

  service_.reset();
  // Static, so that a pointer kept to it stays valid after the test.
  static OVRTCMediaDevice late{"Late camera", "late", kMediaDeviceCamera};
  OVDeviceManager::OVRTCMediaDeviceChangeEvent(false, devices->GetCurrentAudioOutput());
  OVDeviceManager::OVRTCMediaDeviceChangeEvent(true, &late);
  // The stored choice shows that the late events were handled, not merely survived, with no
  // service left.
  EXPECT_EQ(UserPersistentData::getInstance()->LoadPreferences(kMediaDeviceCamera), "late");
}

TEST_F(Media, RealStatisticsReachTheLogStoreAndASilentMicrophoneIsReportedOnce) {
  timings_.statistics = 50ms;
  const auto guest = meeting_.AddGuest("guest");
  ASSERT_NO_FATAL_FAILURE(Enter());
  json sent;
  json listener;
  // Reads all records anew on each try. The listener found is kept between tries, and a main
  // record counts only once there is one; the last such record in the list wins.
  const auto both_arrived = [&] {
    for (const json& record : Records("mediaStatus")) {
      if (record["mtype"] == "listener") listener = record;
      if (record["mtype"] == "main" && !listener.is_null())
        sent = json::parse(record["mediaStatus"].get<std::string>());
    }
    return !sent.is_null();
  };
  ASSERT_SOON(both_arrived());
  const json& bytes = sent["sendAudio"]["bytesSent"];
  ASSERT_EQ(bytes.size(), 10u);
  // The counters arrive as text and are turned into numbers first, because as text "9" would rank
  // above "10".
  EXPECT_GT(std::stol(bytes.back().get<std::string>()), std::stol(bytes.front().get<std::string>()));
  EXPECT_EQ(listener["memberUserName"], "guest");
  ASSERT_SOON(service_->OwnClient()->inputLevel > 1000);

  // Leaving first keeps the real statistics from mixing with the made-up ones below.
  service_->Leave();
  OVMediaStatusService status;
  status.InitMediaStats(service_.get());
  // Twenty-five equal batches must not give twenty-five reports. The wait below accepts two or
  // more, and the exact comparison of the codes then fails on any repeat.
  for (int batch = 0; batch < 25; ++batch) status.ObserverPublisher({{"iLevel", "1"}, {"pktsSent", "1"}});
  status.ObserverPublisher({{"iLevel", "2"}, {"pktsSent", "2"}});
  ASSERT_SOON(Records("mediaError").size() >= 2 && Records("audioStreamRefreshLevel").size() &&
              Records("audioStreamRefresh").size());
  std::vector<std::string> codes;
  for (const json& record : Records("mediaError")) codes.push_back(record["errCode"]);
  EXPECT_THAT(codes, testing::UnorderedElementsAre("604", "609"));
}

class Talking : public ConferenceFixture {
 protected:
  // The servers start in the base constructor, so the option has to be passed there.
  Talking() : ConferenceFixture({"--detect-talking"}) {}
};

TEST_F(Talking, TheServerTellsWhoIsHeard) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  const auto guest = meeting_.AddGuest("guest");
  ASSERT_SOON(Seen("talk guest") && Seen("floor guest"));
  // The guest's microphone plays a steady tone, so it is heard without a command, and muting it is
  // what brings "quiet".
  guest->Do("mute");
  ASSERT_SOON(Seen("quiet guest"));
}

}  // namespace
