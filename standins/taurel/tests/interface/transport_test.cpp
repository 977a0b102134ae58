/*
 * Puts clients through calls over a local media server, some by way of a TURN server, and judges
 * them by the lines each client records, its statistics and the server's own view. Packet loss and
 * a cut path are ordered from the server in mid-call. As the engine works in the background, a
 * state that takes time is waited for before the checks that build on it.
 */
#include <gmock/gmock.h>

#include <regex>

#include "base/file_util.h"
#include "support/call_fixture.h"
#include "taurel_testing/turn_server.h"

namespace taurel_testing {
namespace {

using test_support::WaitUntil;
using testing::ElementsAre;
using testing::HasSubstr;

using Transport = CallFixture;

class EitherDtlsRole : public CallFixture, public testing::WithParamInterface<const char*> {
  void SetUp() override { server_.Order("media_configure", {{"dtls_role", GetParam()}}); }
};

// Ann gets an answer with a false fingerprint, so her DTLS handshake must fail although ICE
// connects. Bob and Carl, whose answers are unchanged, show that the server itself works.
TEST_P(EitherDtlsRole, OnlyTheSignalledCertificateIsLetThrough) {
  Client bob = Join(kBob);
  ClientOptions deceived;
  deceived.edit_answer = [](const std::string& answer) {
    // "sha-256 AB:CD:EF:12:34" becomes "sha-256 00:00:00:00:34": still well formed, but no match
    // for the server's certificate.
    return std::regex_replace(answer, std::regex("sha-256 (..:){4}"), "sha-256 00:00:00:00:");
  };
  Client ann = Join(kAnn, deceived);
  // Without a text on its way, the empty "texts" below would prove nothing.
  ann.SendText("secret");
  ASSERT_TRUE(ann.WaitFor("ice 4"));

  Client carl = Join(kCarl);
  EXPECT_TRUE(carl.SeesAndHears(kBob));
  EXPECT_TRUE(carl.WaitFor("channel 1"));
  EXPECT_THAT(ann.Lines("ice"), ElementsAre("ice 1", "ice 4"));
  // Stat gives -1 for a missing counter, so two missing ones sum to -2 and do not pass for
  // silence.
  EXPECT_EQ(ann.Stat("voice", "pktsSent") + ann.Stat("camera", "pktsSent"), 0);
  EXPECT_EQ(ServerView(kAnn)["connected"], false);
  EXPECT_TRUE(ServerView(kAnn)["texts"].empty());
}

INSTANTIATE_TEST_SUITE_P(Server, EitherDtlsRole, testing::Values("client", "server"));

TEST_F(Transport, LostVideoIsRetransmittedBothWaysAndTheRateDrops) {
  Client ann = Join(kAnn);
  Client bob = Join(kBob);
  ASSERT_TRUE(bob.Sees("ann", kAnn.color) && ann.Sees("bob", kBob.color));
  // The baseline rate is read once pictures 320 wide go out and before loss is ordered. From
  // 500000, say, the target must then fall below 400000.
  ASSERT_TRUE(WaitUntil([&] { return ann.Stat("camera", "sentW") == 320; }));
  const long full_rate = ann.Stat("VideoBwe", "targetEncBr");
  Order("lose_video", kAnn, {{"inbound", 4}, {"outbound", 4}});

  EXPECT_TRUE(
      WaitUntil([&] { return ServerView(kAnn)["publications"]["ann"]["small"]["retransmissions"] > 3; }));
  EXPECT_TRUE(WaitUntil([&] { return ann.Stat("VideoBwe", "targetEncBr") < full_rate * 0.8; }));
  EXPECT_GT(ann.Stat("camera", "pktsLost"), 0);
  EXPECT_GT(ann.Stat("camera", "nacksRecv"), 0);
  EXPECT_TRUE(bob.Sees("ann", kAnn.color));

  // More frames in a row than can come between two losses, with no key frame to help: the holes were filled.
  EXPECT_TRUE(WaitUntil([&] {
    // If the count of requests goes from 2 to 3 during the nine pictures, a key frame may have
    // hidden a hole, so this attempt fails and the outer wait begins another.
    const auto key_frames = [&] { return ServerView(kAnn)["subscriptions"]["bob"]["key_frame_requests"]; };
    const auto before = key_frames();
    ann.View("bob").Clear();
    return WaitUntil([&] { return ann.View("bob").count() > 8; }) && key_frames() == before;
  }));
  EXPECT_GT(ann.Stat("bobv", "nacksSent"), 0);
  EXPECT_GT(ann.Stat("bobv", "pktsLost"), 0);
}

TEST_F(Transport, AnIceRestartMendsALostPathAndKeepsTracksAndChannel) {
  Client ann = Join(kAnn);
  Client bob = Join(kBob);
  ASSERT_TRUE(ann.SeesAndHears(kBob) && ann.WaitFor("channel 1"));
  // The join has already recorded one "ice 2", so restart(2) waits for the second such line, and
  // the server must count as many generations.
  const auto restart = [&](std::size_t generation) {
    ann.Note("restart");
    ann.engine().CreateOffer({1, 1, true, true, true});
    ASSERT_TRUE(ann.WaitFor("ice 2", generation));
    EXPECT_TRUE(ann.SeesAndHears(kBob) && bob.SeesAndHears(kAnn));
    EXPECT_EQ(ServerView(kAnn)["ice_generations"], generation);
    const auto lines = ann.Lines();
    // The backward search finds the latest marker and base() gives the line after it, which leaves
    // out the candidates of earlier generations.
    const auto start = std::find(lines.rbegin(), lines.rend(), "restart").base();
    const auto is_candidate = [](const std::string& line) { return line.rfind("candidate:", 0) == 0; };
    const auto candidate = std::find_if(start, lines.end(), is_candidate);
    ASSERT_NE(candidate, lines.end());
    EXPECT_LT(std::find(start, lines.end(), "ice 1"), candidate);
  };
  restart(2);

  Order("cut_path", kAnn);
  ASSERT_TRUE(ann.WaitFor("ice 4"));
  // Sent while the path is down: it has to be kept and reach Bob after the restart, over the
  // channel opened at the start.
  ann.SendText(R"({"content":{"chat":"back"},"type":"chatMsg"})");
  restart(3);
  EXPECT_TRUE(bob.WaitFor(R"(text {"content":{"chat":"back")"));
  EXPECT_THAT(ann.Lines("channel"), ElementsAre("channel 1"));
  EXPECT_THAT(ann.Lines("track"), ElementsAre("track bob"));
}

TEST_F(Transport, FiftyCallsLeaveNoThreadOrDescriptorBehind) {
  const auto count = [](const char* folder) { return base::ListDirectory(base::FilePath(folder)).size(); };
  stage_.SetMoreDevices("camera:id=tiny,size=160x90,fps=30");
  ClientOptions options;
  options.camera = "tiny";
  Client bob = Join(kBob, options);
  // The result is computed before Ann is destroyed at the end of the lambda, so each call is a
  // whole join and departure.
  const auto call = [&] {
    Client ann = Join(kAnn, options);
    return WaitUntil([&] { return ann.View("bob").count() > 0; }) && ann.WaitFor("channel 1");
  };
  // Bob goes back to what he was once each of Ann's tracks has been removed.
  const auto bob_is_alone = [&] { return bob.Lines("track").size() == bob.Lines("removed track").size(); };
  // One call goes ahead of the counting, so that what the first call sets up for good is part of
  // the baseline.
  ASSERT_TRUE(call() && WaitUntil(bob_is_alone));
  const auto threads = count("/proc/self/task");
  const auto descriptors = count("/proc/self/fd");
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(call()) << i;
  // GLib keeps up to two idle threads for a while.
  EXPECT_TRUE(WaitUntil([&] { return count("/proc/self/task") <= threads + 2; }))
      << count("/proc/self/task") - threads;
  EXPECT_TRUE(WaitUntil([&] { return count("/proc/self/fd") <= descriptors; }))
      << count("/proc/self/fd") - descriptors;
}

class Relay : public testing::Test {
 protected:
  std::vector<std::string> Gather(const std::string& url, const std::string& password) {
    Recorder recorder;
    // The unusable first entry must not keep the engine from using the second.
    const taurel::IceServer servers[] = {{"", "", "nonsense"},
                                         {username_.c_str(), password.c_str(), url.c_str()}};
    const auto connection = stage_.factory().CreatePeerConnection(servers, 2, &recorder, nullptr, false);
    connection->SetLocalDescription(recorder.MakeOffer(*connection, {-1, 1}), taurel::kSdpOffer, nullptr);
    EXPECT_TRUE(recorder.WaitFor("gathering 2")) << url;
    return recorder.Lines("candidate:");
  }

  // The order of these members counts: turn_ supplies the name and certificate, and SSL_CERT_FILE
  // is set before stage_ starts the engine.
  TurnServer turn_;
  const std::string username_ = turn_.username();
  const test_support::ScopedEnv trust_{"SSL_CERT_FILE", turn_.certificate_file()};
  Stage stage_{"", "loopback,relay"};
};

TEST_F(Relay, ACallRunsThroughTurnOverUdpTcpAndTls) {
  test_support::LocalServer server("media");
  const auto through = [&](const std::string& url) {
    ClientOptions options;
    options.ice_servers = {{username_.c_str(), turn_.password().c_str(), url.c_str()}};
    return options;
  };
  Client ann(stage_, server.facts(), kAnn, through(turn_.Url("localhost")));
  Client bob(stage_, server.facts(), kBob, through(turn_.Url("127.0.0.1", "tcp")));
  Client carl(stage_, server.facts(), kCarl, through(turn_.TlsUrl()));
  EXPECT_TRUE(ann.SeesAndHears(kBob));
  EXPECT_TRUE(bob.SeesAndHears(kCarl));
  EXPECT_TRUE(carl.SeesAndHears(kAnn));
  for (const auto& [name, client] :
       {std::pair("ann", &ann), std::pair("bob", &bob), std::pair("carl", &carl)}) {
    // The remote port that the server reports must be that of the client's one candidate, so 50000
    // there needs "50000 typ relay" here. That shows that the media took the relay.
    const std::string port = server.Order("media_state")[name]["remote_port"].dump();
    EXPECT_THAT(client->Lines("candidate:"),
                ElementsAre(testing::MatchesRegex(".* " + port + " typ relay .* rtt [0-9]+")));
  }
}

TEST_F(Relay, AWrongPasswordOrAMisnamedCertificateGivesNoCandidate) {
  // This case shows that relaying works with valid data. Gather waits for "gathering 2" in the
  // failing cases too, so their empty lists are final.
  EXPECT_THAT(Gather(turn_.TlsUrl(), turn_.password()), ElementsAre(HasSubstr("typ relay")));
  EXPECT_THAT(Gather(turn_.Url(), "wrong"), ElementsAre());
  EXPECT_THAT(
      Gather(std::regex_replace(turn_.TlsUrl(), std::regex("localhost"), "127.0.0.1"), turn_.password()),
      ElementsAre());
}

}  // namespace
}  // namespace taurel_testing
