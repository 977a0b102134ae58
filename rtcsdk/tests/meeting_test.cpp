/*
 * Runs whole meetings against a local media server, with Ann in this process and the other members
 * in child processes that take one command per line. Cameras and microphones are synthetic, so a
 * colour in a view or a tone in a speaker's file tells whose media arrived. The fixture starts the
 * server and sets the environment before a test creates its participants. Tests then steer the
 * server with orders, such as a scripted reply or a cut path, and check Ann's events, her views
 * and the messages the server received from her.
 */
#include <gmock/gmock.h>

#include <optional>
#include <set>

#include "rtcsdk/device_manager.h"
#include "support/log_folder.h"
#include "support/participant.h"
#include "taurel_testing/turn_server.h"
#include "testing/local_server.h"
#include "testing/paths.h"
#include "testing/scoped_env.h"
#include "testing/virtual_display.h"

namespace {

using namespace OVRTCMediaSdk;
using namespace rtcsdk_test;
using nlohmann::json;
using taurel_testing::HearsSilence;
using taurel_testing::HearsTone;
using taurel_testing::SmallDevices;
using test_support::ScopedEnv;
using test_support::WaitUntil;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// Each source has a tone of its own, far enough from the others that the 30 Hz tolerance used
// below cannot confuse them. Ann's headset differs from her first microphone so that a switch
// between the two can be heard.
constexpr int kAnnsToneHz = 440;
constexpr int kAnnsHeadsetToneHz = 1300;
constexpr int kBobsToneHz = 700;
constexpr int kCarlsToneHz = 1000;

/// A member in a process of its own; see support/peer_main.cpp.
class Peer {
 public:
  // The child gets its own TAUREL_DEVICES, since the value the fixture sets in this process
  // describes Ann's devices.
  Peer(const std::string& url, const std::string& id, const std::string& flavour, const std::string& devices)
      : process_({test_support::TestBinPath("rtcsdk_peer"), url, id, flavour},
                 {{"TAUREL_DEVICES=" + devices}}) {}

  // A sanitizer's finding in that process shows in its exit code.
  ~Peer() {
    // Closing the input tells the process that no more commands will come, so it has to happen
    // before the wait for its exit.
    process_.CloseInput();
    EXPECT_EQ(process_.Wait(), 0);
  }

  // Each command is answered by one line of JSON. If no line arrives in time the result is a JSON
  // null, which makes the caller's comparison fail instead of leaving the test stuck.
  json Ask(const std::string& command) {
    process_.WriteLine(command);
    return json::parse(process_.ReadLine(2 * test_support::kPatience).value_or("null"));
  }

  json Watch(const std::string& id, std::uint32_t color) {
    return Ask("watch " + id + " " + std::to_string(color));
  }
  // Indexing the null of an unanswered command gives another null, so a timeout counts as not seen
  // and does not throw.
  bool Sees(const std::string& id, std::uint32_t color) { return Watch(id, color)["shown"] == true; }

 private:
  test_support::ChildProcess process_;
};

// Ann is this process; everything between the members goes through the local media server.
class Meeting : public testing::Test {
 protected:
  void TearDown() override {
    if (HasFailure()) std::cerr << log.Text();
  }

  Participant::Options AnnsOptions() const { return {url, "ann"}; }
  std::string Speaker(const std::string& name) const { return folder.Path(name).value(); }

  Peer Bob(const std::string& flavour = "") {
    // The braces build the Peer directly in the caller's variable, so no temporary runs the
    // destructor, which would close the input and wait for the process.
    return {url, "bob", flavour, SmallDevices(kGreen, kBobsToneHz, Speaker("bob"))};
  }

  // Polls the file the speaker writes to, because sound needs time to travel through the server.
  // Silence is awaited in the same way below, as earlier sound may still be on its way when a mute
  // takes effect.
  bool Hears(const std::string& speaker, int hz) const {
    return WaitUntil([&] { return HearsTone(Speaker(speaker), hz); });
  }

  bool HearsNothing(const std::string& speaker) const {
    return WaitUntil([&] { return HearsSilence(Speaker(speaker)); });
  }

  // The arguments are taken by value so that Ann's name can be added without changing the caller's
  // object.
  json OrderForAnn(const std::string& order, json arguments = json::object()) {
    arguments["participant"] = "ann";
    return server.Order("media_" + order, arguments);
  }

  // Entries with a "response" field are skipped, so Ann's answers to the server are not counted as
  // requests of hers.
  std::vector<json> SentByAnn(const std::string& message_type) {
    std::vector<json> messages;
    for (const json& message : OrderForAnn("received")) {
      if (message["messageType"] == message_type && !message.contains("response"))
        messages.push_back(message);
    }
    return messages;
  }

  LogFolder log;
  test_support::TempDir folder;
  // The order of the members matters from here on: url and trust read from the running server, and
  // devices uses folder through Speaker.
  test_support::LocalServer server{"media"};
  const std::string url = server.facts().at("url");
  ScopedEnv trust{"SSL_CERT_FILE", server.ca_file()};
  ScopedEnv ice{"TAUREL_ICE", "loopback"};
  // Besides her red camera and first tone, Ann gets a blue camera named usb and a headset with its
  // own tone and speaker file. The device switches in the tests pick these by id.
  ScopedEnv devices{"TAUREL_DEVICES",
                    SmallDevices(kRed, kAnnsToneHz, Speaker("ann")) +
                        ";camera:id=usb,color=0000ff,size=320x180,fps=10" +
                        ";microphone:id=headset,tone=" + std::to_string(kAnnsHeadsetToneHz) +
                        ";speaker:id=headset,file=" + Speaker("headset")};
};

TEST_F(Meeting, TwoProcessesSeeAndHearEachOtherThroughMutesAndDeviceSwitches) {
  Participant ann(AnnsOptions());
  Peer bob = Bob("i420");
  ASSERT_TRUE(ann.ViewOf("bob").Shows(kGreen));
  // Ann's view receives RGBA while Bob, started with the i420 flavour, must report I420 for the
  // same kind of stream.
  EXPECT_EQ(ann.ViewOf("bob").latest().format, taurel::kPixelFormatRGBA);
  EXPECT_EQ(bob.Watch("ann", kRed), json({{"shown", true}, {"format", taurel::kPixelFormatI420}}));
  EXPECT_TRUE(Hears("ann", kBobsToneHz));
  EXPECT_TRUE(Hears("bob", kAnnsToneHz));
  // The server decodes Ann's media itself, which checks what she sends apart from how Bob renders
  // it. The colour is a hex string, and a missing colour or tone falls back to zero, which matches
  // neither red nor 440 Hz.
  const json decoded_by_server = OrderForAnn("inspect");
  EXPECT_TRUE(
      taurel_testing::SameColor(std::stoul(decoded_by_server.value("color", "0"), nullptr, 16), kRed));
  EXPECT_NEAR(decoded_by_server.value("tone", 0), kAnnsToneHz, 30);

  OVRTCMediaDeviceManager& manager = *OVRTCMediaDeviceManager::getInstance();
  EXPECT_TRUE(manager.StartAudioInputDev("headset"));
  EXPECT_TRUE(manager.StartAudioOutputDev("headset"));
  EXPECT_TRUE(Hears("bob", kAnnsHeadsetToneHz));
  EXPECT_TRUE(Hears("headset", kBobsToneHz));
  manager.MuteAudioOutputDev();
  EXPECT_TRUE(HearsNothing("headset"));

  // The camera is swapped while video is muted. Bob must keep seeing black, so the new camera may
  // not undo the mute, and blue appears once the mute is lifted.
  ann.camera.muteAudio(true);
  ann.camera.muteVideo(true);
  ann.connection->ChangeVideoInputDevice(manager.GetDeviceByIdAndType("usb", kMediaDeviceCamera));
  EXPECT_TRUE(HearsNothing("bob"));
  EXPECT_TRUE(bob.Sees("ann", kBlack));
  ann.camera.muteVideo(false);
  EXPECT_TRUE(bob.Sees("ann", kBlue));

  ann.Leave();
  // Ann must vanish from the server's state, and with exactly one hangup sent for it.
  EXPECT_TRUE(WaitUntil([&] { return !server.Order("media_state").contains("ann"); }));
  EXPECT_EQ(SentByAnn("hangup").size(), 1u);
  EXPECT_FALSE(log.Mentions("top-secret"));
}

TEST_F(Meeting, ALatecomerSharesAScreenChatsLeavesAndRejoins) {
  // The display is 640 wide and Carl's camera 320, so a width of 640 in the view screen-carl shows
  // that the picture comes from the display.
  const test_support::VirtualDisplay display(640, 400);
  Participant ann(AnnsOptions());
  Peer bob = Bob();
  ASSERT_TRUE(ann.ViewOf("bob").Shows(kGreen));
  {
    // This Carl lives only to the end of the block, where his destructor ends the process. The
    // check after the block relies on that for the removal of his camera stream.
    Peer carl(url, "carl", "", "camera:color=0000ff,size=320x180,fps=10; microphone; speaker");
    EXPECT_TRUE(carl.Sees("ann", kRed));
    EXPECT_TRUE(ann.ViewOf("carl").Shows(kBlue));
    carl.Ask("share on");
    EXPECT_TRUE(WaitUntil([&] { return ann.ViewOf("screen-carl").latest().width == 640; }));
    carl.Ask("share off");
    carl.Ask("chat hello");
    EXPECT_THAT(ann.events.Await(kRTCEventStreamRemoved), ElementsAre("screen-carl"));
    // The message is compared as text, which works because nlohmann::json writes object keys in
    // sorted order.
    EXPECT_TRUE(WaitUntil([&] {
      return testing::Value(ann.events.Of(kRTCEventDataChannelMessage),
                            Contains(R"({"content":{"source":"carl","text":"hello"},"type":"chatMsg"})"));
    }));
  }
  EXPECT_THAT(ann.events.Await(kRTCEventStreamRemoved, 2), ElementsAre("screen-carl", "carl"));
  EXPECT_TRUE(ann.ViewOf("bob").Shows(kGreen));

  // The same id joins again, so carl must turn up a second time among the subscribed streams
  // instead of being taken for the one that left. He sends no video here, which is why his tone is
  // checked and not his colour.
  const Peer carl(url, "carl", "audio-only", SmallDevices(kBlue, kCarlsToneHz));
  EXPECT_THAT(ann.events.Await(kRTCEventStreamSubscribed, 4),
              ElementsAre("bob", "carl", "screen-carl", "carl"));
  EXPECT_TRUE(Hears("ann", kCarlsToneHz));
}

TEST_F(Meeting, LayersAndStatisticsFollowWhatIsWatched) {
  Recorder<json> reports;
  Participant ann(AnnsOptions());
  Peer bob(url, "bob", "", "camera:color=00ff00,size=640x360,fps=10; microphone; speaker");
  PictureView& picture = ann.ViewOf("bob");
  ASSERT_TRUE(picture.Shows(kGreen));
  // Bob's camera is 640 wide but Ann first receives a 320 layer. The full width arrives only after
  // enableHDVideo.
  EXPECT_EQ(picture.latest().width, 320);
  ann.connection->enableHDVideo("bob");
  EXPECT_TRUE(WaitUntil([&] { return picture.latest().width == 640; }));

  ann.Share();
  EXPECT_TRUE(bob.Sees("screen-ann", kRed));
  EXPECT_TRUE(bob.Sees("ann", kRed));
  // The callback has to be set before the statistics are requested. The recorder is declared
  // before ann, so it outlives the connection that holds a reference to it.
  ann.connection->SetUploadStatsCb([&](json stats) { reports.Add(std::move(stats)); });
  ann.connection->GetMediaStats();
  json stats = reports.Await(1).at(0);
  std::set<std::string> flowing;
  for (const char* list : {"audio", "video"}) {
    for (const json& entry : stats[list]) {
      for (const auto& [name, value] : entry.items()) {
        // Byte counts are strings. An entry reports bytesSent or else bytesRecv, and one with
        // neither counts as "0". A flag is collected only if it is true and bytes have moved, and
        // the set's sorting gives ElementsAre a fixed order.
        if (value == true && entry.value("bytesSent", entry.value("bytesRecv", "0")) != "0")
          flowing.insert(name);
      }
    }
  }
  EXPECT_THAT(flowing, ElementsAre("receiveAudio", "receiveVideo", "sendAudio", "sendScreen", "sendVideo"));

  // Bob's subscription stays in the server's state and only its video layer becomes null.
  ann.connection->streamEnableVideo(ann.events.Stream("bob"), false);
  EXPECT_TRUE(WaitUntil(
      [&] { return server.Order("media_state")["ann"]["subscriptions"]["bob"]["layer"].is_null(); }));
}

TEST_F(Meeting, ServerNoticesBecomeEvents) {
  Participant ann(AnnsOptions());
  ASSERT_FALSE(ann.events.Await(kRTCEventIceConnected).empty());
  OrderForAnn("notify",
              {{"body", {{"type", "netWeak"}, {"stream", "bob"}, {"weak", "true"}, {"status", "up"}}}});
  OrderForAnn("notify", {{"body", {{"type", "closeVideo"}, {"stream", "bob"}}}});
  OrderForAnn("notify", {{"body", {{"type", "openVideo"}, {"stream", "carl"}}}});
  // The reply is scripted before the request goes out, so that the server answers this subscribe
  // with 432.
  server.Order("media_script", {{"message_type", "subscribe"}, {"code", 432}});
  ann.connection->subscribeStream({"bob"});

  // The error follows the notices, so once it has arrived the checks below can read the recorded
  // events without waiting.
  EXPECT_THAT(ann.events.Await(kRTCEventSignalResponseError),
              ElementsAre(HasSubstr(R"("responseCode":432)")));
  EXPECT_THAT(ann.events.Of(kRTCEventNetWeak), ElementsAre(HasSubstr(" bob weak up")));
  EXPECT_THAT(ann.events.Of(kRTCEventCloseVideo), ElementsAre(HasSubstr(R"("stream":"bob")")));
  EXPECT_THAT(ann.events.Of(kRTCEventOpenVideo), ElementsAre(HasSubstr(R"("stream":"carl")")));
}

TEST_F(Meeting, ADroppedWebsocketLosesNoRequest) {
  // With no code given, the server leaves the next subscribe unanswered, so that request is still
  // open when the socket drops.
  server.Order("media_script", {{"message_type", "subscribe"}});
  Participant ann(AnnsOptions());
  ASSERT_FALSE(ann.events.Await(kRTCEventIceConnected).empty());
  ann.connection->subscribeStream({"never answered"});
  ASSERT_TRUE(WaitUntil([&] { return !SentByAnn("subscribe").empty(); }));
  Peer bob = Bob();
  ASSERT_FALSE(ann.events.Await(kRTCEventStreamAdded).empty());

  OrderForAnn("drop_socket");
  // Waiting for the close to be logged makes sure that Share is called after the connection was
  // lost and not just before.
  ASSERT_TRUE(WaitUntil([&] { return log.Mentions("ws connect state is close"); }));
  ann.Share();
  EXPECT_TRUE(ann.ViewOf("bob").Shows(kGreen));
  EXPECT_TRUE(bob.Sees("screen-ann", kRed));

  // The second register carries the sid the server already knows, so the session is resumed. A
  // single create confirms that no new one was made.
  EXPECT_EQ(SentByAnn("register").at(1)["body"]["sid"], server.Order("media_state")["ann"]["sid"]);
  EXPECT_EQ(SentByAnn("create").size(), 1u);
  const std::vector<json> subscribes = SentByAnn("subscribe");
  // The open subscribe is sent again with its old ids, which lets the server recognise it as the
  // same request.
  for (const char* key : {"requestId", "messageId"}) EXPECT_EQ(subscribes.at(1)[key], subscribes.at(0)[key]);
}

TEST_F(Meeting, AnIceRestartBringsMediaBackAfterAFailure) {
  Participant ann(AnnsOptions());
  Peer bob = Bob();
  ASSERT_TRUE(ann.ViewOf("bob").Shows(kGreen));
  OrderForAnn("cut_path");
  // The failure has to be seen before the restart, or the second IceConnected awaited below would
  // prove nothing about recovery.
  ASSERT_THAT(ann.events.Await(kRTCEventIceFailed),
              ElementsAre(R"({"errCode":"402","errorMsg":"iceConnectionStateFailed"})"));

  ann.connection->ConnectIceRestart();
  EXPECT_EQ(ann.events.Await(kRTCEventIceConnected, 2).size(), 2u);
  EXPECT_TRUE(ann.ViewOf("bob").Shows(kGreen));
  EXPECT_TRUE(bob.Sees("ann", kRed));
  EXPECT_TRUE(Hears("ann", kBobsToneHz));
}

TEST_F(Meeting, TheConnectionMayBeDeletedInsideTheIceFailureWhileFramesFlow) {
  // The optional lets the event callback refer to Ann before she is built, and lets the test
  // replace her later.
  std::optional<Participant> ann;
  Participant::Options options = AnnsOptions();
  options.on_event = [&](EventLog::Code event) {
    if (event == kRTCEventIceFailed) ann->Leave();
  };
  ann.emplace(options);
  Peer bob = Bob();
  ASSERT_TRUE(ann->ViewOf("bob").Shows(kGreen));
  // Ann's own camera plays into a view as well, so local frames keep coming while the connection
  // is deleted from inside its own event.
  ann->camera.PlayWithView(&ann->ViewOf("ann"), true);

  OrderForAnn("cut_path");
  ASSERT_EQ(ann->events.Await(kRTCEventIceFailed).size(), 1u);
  EXPECT_EQ(ann->connection, nullptr);

  // The old participant is destroyed before the new one is built. Bob's process stays the same
  // throughout, so he must cope with Ann's return.
  ann.emplace(AnnsOptions());
  EXPECT_TRUE(ann->ViewOf("bob").Shows(kGreen));
  EXPECT_TRUE(bob.Sees("ann", kRed));
}

TEST_F(Meeting, ARelayAloneCarriesTheMedia) {
  const taurel_testing::TurnServer turn;
  // Bob starts before TAUREL_ICE changes and keeps the environment of his start, so only Ann is
  // limited to the relay.
  Peer bob = Bob();
  const ScopedEnv relay_only("TAUREL_ICE", "loopback,relay");
  Participant::Options options = AnnsOptions();
  options.ice_servers = {
      {{"url", turn.Url()}, {"username", turn.username()}, {"credential", turn.password()}}};
  Participant ann(options);

  EXPECT_TRUE(ann.ViewOf("bob").Shows(kGreen));
  EXPECT_TRUE(bob.Sees("ann", kRed));
  // Media alone would not prove the point, as it could flow directly. The candidates Ann announced
  // must include a relay and no host address.
  const std::string announced = json(SentByAnn("info")).dump();
  EXPECT_THAT(announced, HasSubstr(" typ relay"));
  EXPECT_THAT(announced, testing::Not(HasSubstr(" typ host")));
}

}  // namespace
