#include <gmock/gmock.h>

#include <future>
#include <regex>

#include "base/strings.h"
#include "support/recorder.h"
#include "support/stage.h"

namespace taurel_testing {
namespace {

using base::ReplaceAll;
using taurel::kSdpAnswer;
using taurel::kSdpOffer;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

std::string Answer(const std::vector<std::pair<std::string, int>>& streams = {}) {
  std::string fingerprint = "AB";
  for (int i = 1; i < 32; ++i) fingerprint += ":AB";
  std::string sdp =
      "v=0\r\nm=video 9 UDP/TLS/RTP/SAVPF 96 97\r\na=ice-ufrag:abcd\r\na=ice-pwd:" + std::string(22, 'p') +
      "\r\na=fingerprint:sha-256 " + fingerprint + "\r\na=setup:active\r\n";
  for (const auto& [id, ssrc] : streams) {
    sdp += base::StringPrintf("a=ssrc-group:FID %d %d\r\n", ssrc, ssrc + 1);
    for (const int each : {ssrc, ssrc + 1})
      sdp += "a=ssrc:" + std::to_string(each) + " msid:" + id + " " + id + "v\r\n";
  }
  return sdp;
}

/// The media, group and msid lines, with the SSRCs numbered in order of appearance.
std::vector<std::string> Outline(std::string sdp) {
  std::smatch ssrc;
  for (int number = 1; std::regex_search(sdp, ssrc, std::regex("(ssrc:|FID |SIM |#\\d )(\\d{10})"));
       ++number) {
    sdp = ReplaceAll(sdp, ssrc.str(2), "#" + std::to_string(number));
  }
  std::vector<std::string> lines;
  for (const auto& line : base::SplitString(sdp, "\r\n")) {
    if (std::regex_search(line, std::regex("^m=|group|msid"))) lines.push_back(line);
  }
  return lines;
}

class Negotiation : public testing::Test {
 protected:
  taurel::StreamHandle PublishCamera() {
    const auto stream = engine_->CreateLocalStream("S");
    engine_->AddAudioTrack(stream, engine_->CreateAudioTrack("audio_S", {}));
    engine_->AddVideoTrack(stream, engine_->CreateVideoTrack("video_S", "", 1280, 720, 20, 0, 0));
    engine_->AddStream(stream);
    return stream;
  }

  std::vector<std::string> LinesSoFar(const std::string& prefix) {
    recorder_.Stats(*engine_, "VideoBwe");
    return recorder_.Lines(prefix);
  }

  Stage stage_{"screen:size=160x90"};
  Recorder recorder_;
  std::unique_ptr<taurel::PeerConnectionInterface> engine_ =
      stage_.factory().CreatePeerConnection(nullptr, 0, &recorder_, nullptr, true);
};

TEST_F(Negotiation, TheOfferListsTheCameraFirstAndRepeatsASmallLayerItWasGiven) {
  const auto screen = engine_->CreateLocalStream("T");
  engine_->AddVideoTrack(screen, engine_->CreateScreenTrack("screen_T", 12, 1));
  engine_->AddStream(screen);
  PublishCamera();
  engine_->CreateDataChannel("chat");
  std::string offer = recorder_.MakeOffer(*engine_);
  EXPECT_THAT(offer, HasSubstr("a=rtpmap:111 opus/48000/2\r\na=fmtp:111 minptime=10;useinbandfec=1\r\n"));
  EXPECT_THAT(offer, testing::EndsWith("a=sctp-port:5000\r\n"));
  EXPECT_THAT(offer, Not(HasSubstr("SIM")));

  const auto group = offer.find("a=ssrc-group:FID ");
  offer.insert(group, "a=ssrc-group:SIM 7 " + offer.substr(group + 17, 10) + "\r\na=ssrc-group:FID 7 8\r\n");
  ASSERT_EQ(engine_->SetLocalDescription(offer, kSdpOffer, nullptr), 0);
  EXPECT_EQ(
      Outline(recorder_.MakeOffer(*engine_)),
      (std::vector<std::string>{
          "a=group:BUNDLE audio video data", "a=msid-semantic: WMS T S", "m=audio 9 UDP/TLS/RTP/SAVPF 111",
          "a=ssrc:#1 msid:S audio_S", "m=video 9 UDP/TLS/RTP/SAVPF 96 97", "a=ssrc-group:SIM 7 #2",
          "a=ssrc-group:FID 7 8", "a=ssrc:7 msid:S video_S", "a=ssrc:8 msid:S video_S",
          "a=ssrc-group:FID #2 #3", "a=ssrc:#2 msid:S video_S", "a=ssrc:#3 msid:S video_S",
          "a=ssrc-group:FID #4 #5", "a=ssrc:#4 msid:T screen_T", "a=ssrc:#5 msid:T screen_T",
          "m=application 9 UDP/DTLS/SCTP webrtc-datachannel"}));
}

TEST_F(Negotiation, AProbeOffersAudioOnlyAndGathersOnceAfterItsCompletion) {
  const std::string offer = recorder_.MakeOffer(*engine_, {-1, 1});
  EXPECT_THAT(Outline(offer),
              ElementsAre("a=group:BUNDLE audio", "a=msid-semantic: WMS", "m=audio 9 UDP/TLS/RTP/SAVPF 111"));
  engine_->SetLocalDescription(offer, kSdpOffer, [&](bool success) {
    recorder_.Note(success && recorder_.Lines("candidate").empty() ? "set first" : "set late");
  });
  EXPECT_EQ(engine_->GetSignalingState(), taurel::kSignalingHaveLocalOffer);
  ASSERT_TRUE(recorder_.WaitFor("gathering 2"));
  EXPECT_EQ(engine_->SetLocalDescription(offer, kSdpOffer, nullptr), 0);
  EXPECT_THAT(LinesSoFar("set"), ElementsAre("set first"));
  EXPECT_THAT(LinesSoFar("gathering"), ElementsAre("gathering 1", "gathering 2"));
  EXPECT_THAT(LinesSoFar("candidate:"), ElementsAre(testing::ContainsRegex(" 127.0.0.1 [0-9]+ typ host")));
}

TEST_F(Negotiation, ChangesMadeWhileAnOfferIsOutAskForOneNegotiationAfterTheAnswer) {
  engine_->CreateDataChannel("chat");
  const auto stream = PublishCamera();
  EXPECT_EQ(LinesSoFar("renegotiate").size(), 2u);
  engine_->SetLocalDescription(recorder_.MakeOffer(*engine_), kSdpOffer, nullptr);
  engine_->RemoveStream(stream);
  engine_->AddStream(stream);
  EXPECT_EQ(LinesSoFar("renegotiate").size(), 2u);

  // Two offers can be in flight, so a second answer finds the state stable.
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(engine_->SetRemoteDescription(Answer(), kSdpAnswer));
  EXPECT_EQ(engine_->GetSignalingState(), taurel::kSignalingStable);
  EXPECT_THAT(LinesSoFar("signalling"), ElementsAre("signalling 1", "signalling 0", "signalling 0"));
  EXPECT_EQ(LinesSoFar("renegotiate").size(), 3u);
}

TEST_F(Negotiation, TracksFollowTheAnswersWithoutAnyPacket) {
  engine_->SetLocalDescription(recorder_.MakeOffer(*engine_), kSdpOffer, nullptr);
  engine_->SetRemoteDescription(Answer({{"a", 10}, {"b", 20}}), kSdpAnswer);
  engine_->SetRemoteDescription(Answer({{"b", 20}, {"c", 10}}), kSdpAnswer);
  EXPECT_THAT(LinesSoFar("track"), ElementsAre("track a", "track b", "track c"));
  EXPECT_EQ(LinesSoFar("removed track").size(), 1u);
}

TEST_F(Negotiation, RemoteOffersAndMalformedDescriptionsAreRefusedAndChangeNothing) {
  struct : taurel::AccumulatedLoggingCallback, Recorder {
    void OnLog(const std::string& text) override { Note("log " + text); }
  } diagnostics;
  const auto log = taurel::AccumulatedLoggingInterface::Create();
  log->RegisterCallback(&diagnostics, taurel::kLogError);
  const std::string good = Answer({{"a", 10}});
  EXPECT_FALSE(engine_->SetRemoteDescription(good, kSdpAnswer)) << "nothing was offered";
  engine_->SetLocalDescription(recorder_.MakeOffer(*engine_), kSdpOffer, nullptr);
  EXPECT_FALSE(engine_->SetRemoteDescription(good, kSdpOffer));
  // A real engine refuses the empty line of the first two rows as "Invalid SDP line".
  const std::string malformed[] = {good + "\r\n",
                                   ReplaceAll(good, "a=setup", "\r\na=setup"),
                                   good + "A=x\r\n",
                                   good + "a= x\r\n",
                                   "",
                                   "v=0\r\n",
                                   std::string("\xff\0\n=", 4),
                                   good.substr(5),
                                   good + "junk\r\n",
                                   ReplaceAll(good, "ice-pwd", "x"),
                                   ReplaceAll(good, "sha-256", "sha-1"),
                                   ReplaceAll(good, ":AB\r", "\r"),
                                   ReplaceAll(good, "ssrc:10", "ssrc:4294967296"),
                                   ReplaceAll(good, "FID 10", "FID -1"),
                                   ReplaceAll(good, "video 9 UDP/TLS/RTP/SAVPF 96 97", "")};
  for (const auto& sdp : malformed) {
    EXPECT_FALSE(engine_->SetRemoteDescription(sdp, kSdpAnswer)) << sdp;
    EXPECT_EQ(engine_->SetLocalDescription(sdp, kSdpOffer,
                                           [&](bool set) { recorder_.Note(set ? "set" : "unset"); }),
              -1);
  }
  engine_->CreateAnswer({1, 1});
  EXPECT_TRUE(
      diagnostics.WaitFor("log the remote description is refused: line 10 is not of the form x=value"));
  EXPECT_TRUE(diagnostics.WaitFor("log the local description is refused: it has no SHA-256 fingerprint"));
  log->Stop();
  EXPECT_EQ(LinesSoFar("unset").size(), std::size(malformed));
  EXPECT_EQ(LinesSoFar("no description").size(), 1u);
  EXPECT_THAT(LinesSoFar("signalling"), ElementsAre("signalling 1"));
  EXPECT_THAT(LinesSoFar("track"), ElementsAre());

  EXPECT_TRUE(engine_->SetRemoteDescription(good + "a=candidate:nonsense\r\n", kSdpAnswer));
  EXPECT_FALSE(engine_->SetRemoteDescription(ReplaceAll(good, "AB:", "CD:"), kSdpAnswer))
      << "another certificate";
}

TEST_F(Negotiation, HandlesOfAnotherConnectionMeanNothing) {
  const auto stream = PublishCamera();
  const auto track = engine_->CreateVideoTrack("camera", "", 1280, 720, 20, 0, 0);
  EXPECT_STREQ(engine_->GetTrackId(track), "camera");
  engine_ = stage_.factory().CreatePeerConnection(nullptr, 0, &recorder_, nullptr, true);
  const auto own_stream = PublishCamera();
  PatternWatcher view;
  EXPECT_THAT(
      (std::vector{engine_->AddStream(stream), engine_->RemoveStream(stream), engine_->MuteTrack(track, true),
                   engine_->AddVideoTrack(own_stream, track), engine_->ResumeRemoteVideo(track),
                   Watch(*engine_, track, view), engine_->UnregisterAllFrameCallbacks(track, true)}),
      testing::Each(-1));
  EXPECT_STREQ(engine_->GetTrackId(track), "");
  engine_->DestroyVideoTrack(track);
  engine_->DestroyStream(stream);
  EXPECT_EQ(engine_->CreateLocalStream("S\r\na=setup:active"), nullptr);
}

TEST_F(Negotiation, ACallbackMayDeleteTheConnectionAndNoneFollows) {
  const std::string offer = recorder_.MakeOffer(*engine_);
  std::promise<void> queued;
  engine_->SetLocalDescription(offer, kSdpOffer, [&](bool) {
    queued.get_future().wait();
    engine_.reset();
    recorder_.Note("deleted");
  });
  engine_->CreateOffer({1, 1});
  queued.set_value();

  // All connections share the callback thread, so this offer comes after anything that was queued.
  Recorder later;
  later.MakeOffer(*stage_.factory().CreatePeerConnection(nullptr, 0, &later, nullptr, true));
  EXPECT_EQ(recorder_.Lines().back(), "deleted");
}

}  // namespace
}  // namespace taurel_testing
