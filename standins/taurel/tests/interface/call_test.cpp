/*
 * Tests whole calls between clients of the engine through a server, judging them by what arrives
 * at the far end. Each person has a colour and a tone of their own, so a picture or a sound shows
 * whom it came from. Clients log events as lines, and the tests count these to show that something
 * did not happen, such as a second offer or a repeated track. Most conditions are polled with
 * WaitUntil, because media and signalling take effect with a delay.
 */
#include <gmock/gmock.h>
#include <malloc.h>

#include <fstream>
#include <string>

#include "support/call_fixture.h"
#include "testing/paths.h"
#include "testing/virtual_display.h"

namespace taurel_testing {
namespace {

using nlohmann::json;
using test_support::WaitUntil;
using testing::ElementsAre;

using Call = CallFixture;

/// Of this process, or of another by its id.
long ResidentMiB(const std::string& process = "self") {
  std::ifstream status("/proc/" + process + "/status");
  // Reads word by word until the VmRSS label, whose value is in KiB; 73900 gives 72. The result is
  // -1 if the process has gone or the field is missing.
  for (std::string field; status >> field;) {
    long kib = 0;
    if (field == "VmRSS:" && status >> kib) return kib / 1024;
  }
  return -1;
}

TEST_F(Call, TwoProcessesSeeAndHearEachOtherAndTheServerDecodesBoth) {
  // Bob runs in a process of his own and reports over his standard output, so the two engines
  // share no state.
  test_support::ChildProcess bob({test_support::TestBinPath("taurel_peer"), server_.facts().dump()});
  Client ann = Join(kAnn);
  EXPECT_TRUE(ann.SeesAndHears(kBob));
  EXPECT_EQ(bob.ReadLine(), "sees and hears");
  // Ann's own tone must not come back to her.
  EXPECT_FALSE(HearsTone(ann.speaker_file(), kAnn.tone_hz));
  // The match is exact, so an extra or repeated connection state fails the test.
  EXPECT_THAT(ann.Lines("ice"), ElementsAre("ice 1", "ice 2"));

  // Ann is inspected in the small layer and Bob in the large one, so both sizes are covered as
  // well as both senders.
  for (const auto& [person, hd, width] : {std::tuple(kAnn, false, 320), std::tuple(kBob, true, 480)}) {
    const json found = Order("inspect", person, {{"hd", hd}});
    EXPECT_EQ(found.at("width"), width);
    // The colour arrives as hexadecimal text, hence base 16.
    EXPECT_TRUE(SameColor(std::stoul(found.at("color").get<std::string>(), nullptr, 16), person.color))
        << found;
    EXPECT_EQ(found.at("moving"), true);
    EXPECT_NEAR(found.at("tone"), person.tone_hz, 20);
  }
  // The end of its input is what tells the peer to finish; exit code 0 shows that it shut down in
  // order.
  bob.CloseInput();
  EXPECT_EQ(bob.Wait(), 0);
}

TEST_F(Call, AThirdJoinsAndLeavesWithoutDisturbingTheOthers) {
  Client ann = Join(kAnn);
  Client bob = Join(kBob);
  ASSERT_TRUE(ann.SeesAndHears(kBob));
  // Declared outside Carl's scope so that the handle can be tried again once his track is gone.
  taurel::TrackHandle carls_track = nullptr;
  {
    ClientOptions planar;
    planar.rgba = false;
    Client carl = Join(kCarl, planar);
    EXPECT_TRUE(carl.SeesAndHears(kAnn) && carl.SeesAndHears(kBob));
    // Carl asked for planar frames, while the others keep their default format.
    EXPECT_EQ(carl.View("ann").latest().format, taurel::kPixelFormatI420);
    EXPECT_TRUE(ann.SeesAndHears(kCarl) && ann.SeesAndHears(kBob));
    carls_track = ann.RemoteTrack("carl");
  }
  // Carl left when his client was destroyed at the end of the block above.
  ASSERT_TRUE(ann.WaitFor("removed track"));
  EXPECT_TRUE(ann.SeesAndHears(kBob) && bob.SeesAndHears(kAnn));
  EXPECT_TRUE(WaitUntil([&] { return !HearsTone(ann.speaker_file(), kCarl.tone_hz); }));
  // Bob appears once: his track was not announced anew when Carl came or went.
  EXPECT_THAT(ann.Lines("track"), ElementsAre("track bob", "track carl"));
  EXPECT_EQ(ann.Lines("removed track").size(), 1u);
  // The handle of a removed track is refused, not mistaken for a live one.
  EXPECT_EQ(ann.engine().PauseRemoteVideo(carls_track), -1);
}

TEST_F(Call, AnAudioOnlyStreamStillAnnouncesATrack) {
  ClientOptions voice;
  voice.send_video = false;
  Client ann = Join(kAnn, voice);
  Client bob = Join(kBob);
  // The track is announced although no picture will ever follow on it.
  EXPECT_TRUE(bob.WaitFor("track ann"));
  EXPECT_TRUE(WaitUntil([&] { return HearsTone(bob.speaker_file(), kAnn.tone_hz); }));
  EXPECT_TRUE(ann.SeesAndHears(kBob));
}

TEST_F(Call, OneTrackFollowsTheLayerThatTheServerForwards) {
  Client ann = Join(kAnn);
  Client bob = Join(kBob);
  const auto arrives_with_width = [&](int width) {
    // Checks both ends: the width Ann receives and the width Bob's camera reports as sent.
    return WaitUntil([&] { return ann.View("bob").latest().width == width; }) &&
           ann.Sees("bob", kBob.color) && WaitUntil([&] { return bob.Stat("camera", "sentW") == width; });
  };
  EXPECT_TRUE(arrives_with_width(320));
  ann.AskForMainLayer("bob");
  EXPECT_TRUE(arrives_with_width(480));
  // Asking for someone else's main layer takes it away from Bob, who falls back to the small one.
  ann.AskForMainLayer("nobody");
  EXPECT_TRUE(arrives_with_width(320));

  ann.Request("modify", {{"stream", "bob"}, {"video", false}});
  // With his video switched off for the only viewer, Bob's encoder is given a target of 0.
  EXPECT_TRUE(WaitUntil([&] { return bob.Stat("VideoBwe", "targetEncBr") == 0; }));
  ann.Request("modify", {{"stream", "bob"}, {"video", true}});
  EXPECT_TRUE(arrives_with_width(320));
  // Changes of layer and the interruption all happened within the one track announced at the
  // start.
  EXPECT_EQ(ann.Lines("track").size(), 1u);
}

TEST_F(Call, PauseStopsDecodingAndResumeAsksForAKeyFrame) {
  Client ann = Join(kAnn);
  Client bob = Join(kBob);
  ASSERT_TRUE(ann.Sees("bob", kBob.color));
  ASSERT_EQ(ann.engine().PauseRemoteVideo(ann.RemoteTrack("bob")), 0);
  EXPECT_TRUE(WaitUntil([&] {
    Report stats = ann.Stats(ann.engine(), "bobv");
    // Packets must still arrive while nothing is decoded or shown; otherwise a dead connection
    // would pass for a pause.
    return stats["decFR"] == "0" && stats["outFR"] == "0" && stats["recvFR"] != "0";
  }));
  // Read before resuming, so that the request caused by the resume is certain to count as new.
  const long requests = bob.Stat("camera", "plisRecv");
  ann.engine().ResumeRemoteVideo(ann.RemoteTrack("bob"));
  EXPECT_TRUE(ann.Sees("bob", kBob.color));
  EXPECT_GT(bob.Stat("camera", "plisRecv"), requests);
}

TEST_F(Call, MutesLetNothingRealThroughAndNeedNoNegotiation) {
  Client ann = Join(kAnn);
  Client bob = Join(kBob);
  ASSERT_TRUE(bob.SeesAndHears(kAnn));
  const auto falls_silent = [&] { return WaitUntil([&] { return HearsSilence(bob.speaker_file()); }); };

  for (const auto track : {ann.camera(), ann.microphone()}) ann.engine().MuteTrack(track, true);
  // A muted camera goes on sending, but in black.
  EXPECT_TRUE(WaitUntil([&] { return SameColor(bob.View("ann").latest().color, 0); }));
  EXPECT_TRUE(WaitUntil([&] { return ann.Stat("voice", "iLevel") == 0; }));
  EXPECT_EQ(ann.Stat("voice", "micMute"), 1);
  EXPECT_TRUE(falls_silent());
  for (const auto track : {ann.camera(), ann.microphone()}) ann.engine().MuteTrack(track, false);
  EXPECT_TRUE(bob.SeesAndHears(kAnn));

  bob.engine().MuteSpeaker(true);
  EXPECT_TRUE(falls_silent());
  // Bob still receives Ann at full level while his speaker file is silent, so his mute acts on the
  // output and not on the stream.
  EXPECT_TRUE(
      WaitUntil([&] { return bob.Stat("anna", "oLevel") > 4000 && HearsSilence(bob.speaker_file()); }));
  // Still the offer from joining; no mute led to another.
  EXPECT_EQ(ann.Lines("offer").size(), 1u);
}

TEST_F(Call, DevicesChangeInMidCallWithoutNegotiation) {
  stage_.SetMoreDevices("camera:id=square,color=8844aa,size=160x160,fps=10");
  Client ann = Join(kAnn);
  Client bob = Join(kBob);
  ASSERT_TRUE(bob.SeesAndHears(kAnn));
  auto& engine = ann.engine();

  engine.RemoveVideoTrack(ann.stream(), ann.camera());
  engine.DestroyVideoTrack(ann.camera());
  // Asks for 1280x720 from a camera that has only 160x160. The checks below expect the camera's
  // own size.
  const auto camera = engine.CreateVideoTrack("second", "square", 1280, 720, 20, 0, 0);
  EXPECT_EQ(engine.ChangeCamera(camera, ann.stream()), 0);
  EXPECT_EQ(engine.AddVideoTrack(ann.stream(), camera), 0);
  EXPECT_TRUE(bob.Sees("ann", 0x8844aa));
  EXPECT_EQ(bob.View("ann").latest().height, 160);
  EXPECT_EQ(ann.Stat("second", "inW"), 160);

  engine.StopAudioInputDevice();
  EXPECT_TRUE(WaitUntil([&] { return HearsSilence(bob.speaker_file()); }));
  // The microphone of Carl's name has his tone, and Bob's output moves to Carl's speaker file. His
  // tone in his file therefore proves both changes at once.
  EXPECT_TRUE(engine.StartAudioInputDevice("carl"));
  // A failed start must leave the current microphone running, which the wait for Carl's tone below
  // confirms.
  EXPECT_FALSE(engine.StartAudioInputDevice("missing"));
  EXPECT_TRUE(bob.engine().StartAudioOutputDevice("carl"));
  EXPECT_TRUE(WaitUntil([&] { return HearsTone(stage_.SpeakerFile(kCarl), kCarl.tone_hz); }));
  EXPECT_EQ(ann.Lines("offer").size(), 1u);
}

TEST_F(Call, AnX11ScreenIsSharedBesideTheCameraAndWithdrawn) {
  test_support::VirtualDisplay display(640, 400);
  Client ann = Join(kAnn);
  Client bob = Join(kBob);
  ASSERT_TRUE(bob.Sees("ann", kAnn.color));
  auto& engine = ann.engine();
  // The share gets a stream of its own, so it can be added and withdrawn while the camera's stream
  // stays as it is.
  const auto stream = engine.CreateLocalStream("share");
  const auto screen = engine.CreateScreenTrack("slides", 12, 1, 0, true, "");
  ASSERT_EQ(engine.AddVideoTrack(stream, screen), 0);
  engine.AddStream(stream);

  // Several frames, not just the first, show that the share keeps running.
  ASSERT_TRUE(WaitUntil([&] { return bob.View("screen-ann").count() > 3; }));
  // The screen arrives at its full size, not scaled down like the camera's small layer.
  EXPECT_EQ(bob.View("screen-ann").latest().width, 640);
  EXPECT_EQ(bob.View("screen-ann").latest().height, 400);
  EXPECT_EQ(ann.Stat("slides", "sentW"), 640);

  // Here the track is destroyed while still in the stream, without RemoveVideoTrack first.
  engine.DestroyVideoTrack(screen);
  engine.RemoveStream(stream);
  EXPECT_TRUE(bob.WaitFor("removed track"));
  EXPECT_TRUE(bob.SeesAndHears(kAnn));
}

TEST_F(Call, AStoppedShareGivesItsMemoryBackOnBothEnds) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's allocator keeps freed memory by design";
#endif
  // The launcher's limits. With glibc's defaults each of a share's blocks would get a mapping of its own
  // and never reach the arenas.
  constexpr int kMostIdleBytes = 9 << 20;
  // Setting the thresholds explicitly also stops glibc from adjusting them as it runs. Bob's
  // process gets the same values through GLIBC_TUNABLES, which is read when a process starts.
  mallopt(M_ARENA_MAX, 2);
  mallopt(M_TRIM_THRESHOLD, kMostIdleBytes);
  mallopt(M_MMAP_THRESHOLD, kMostIdleBytes);
  const std::string idle = std::to_string(kMostIdleBytes);
  test_support::VirtualDisplay display(1600, 1000);
  // In one process, whatever gave memory back at either end would do so for both.
  test_support::ChildProcess bob({test_support::TestBinPath("taurel_peer"), server_.facts().dump()},
                                 {{"GLIBC_TUNABLES=glibc.malloc.arena_max=2:glibc.malloc.trim_threshold=" +
                                   idle + ":glibc.malloc.mmap_threshold=" + idle}});
  Client ann = Join(kAnn);
  ASSERT_EQ(bob.ReadLine(), "sees and hears");
  const std::string bobs = std::to_string(bob.pid());
  // Taken once both sides see and hear each other, so the memory of the call itself is part of the
  // baseline.
  const long anns_before = ResidentMiB();
  const long bobs_before = ResidentMiB(bobs);

  auto& engine = ann.engine();
  const auto stream = engine.CreateLocalStream("share");
  const auto screen = engine.CreateScreenTrack("slides", 12, 1, 0, true, "");
  ASSERT_EQ(engine.AddVideoTrack(stream, screen), 0);
  engine.AddStream(stream);
  ASSERT_TRUE(bob.WriteLine("screen-ann"));
  ASSERT_EQ(bob.ReadLine(), "sees screen-ann");
  // A share that was scaled down would need less memory and miss the minimum growth expected
  // below.
  ASSERT_EQ(ann.Stat("slides", "sentW"), 1600);
  // The encoder alone holds about 70 MiB, much of it in blocks below malloc's mapping threshold; Bob's
  // decoder and pictures about 25.
  EXPECT_GT(ResidentMiB(), anns_before + 48);
  // These lower bounds matter as much as the upper ones: without real growth, the checks after the
  // share would pass with nothing given back.
  EXPECT_GT(ResidentMiB(bobs), bobs_before + 16);

  engine.RemoveVideoTrack(stream, screen);
  engine.DestroyVideoTrack(screen);
  engine.RemoveStream(stream);
  // Some growth is tolerated, 12 MiB here and 10 at Bob's, well below what the share was just
  // shown to take.
  EXPECT_TRUE(WaitUntil([&] { return ResidentMiB() < anns_before + 12; }))
      << ResidentMiB() - anns_before << " MiB kept at Ann's";
  EXPECT_TRUE(WaitUntil([&] { return ResidentMiB(bobs) < bobs_before + 10; }))
      << ResidentMiB(bobs) - bobs_before << " MiB kept at Bob's";
  bob.CloseInput();
  EXPECT_EQ(bob.Wait(), 0);
}

TEST_F(Call, TextsSentBeforeTheChannelOpensArriveWholeAndInOrder) {
  ClientOptions text_only;
  text_only.send_audio = text_only.send_video = false;
  Client bob = Join(kBob, text_only);
  ASSERT_TRUE(bob.WaitFor("channel 1"));
  // Ordered before Ann joins, so that her call is held up and her channel stays closed until
  // media_release.
  server_.Order("media_script", {{"message_type", "invite"}});
  Client ann = Join(kAnn, text_only);
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < 40; ++i) {
    // Lengths run from almost nothing to more than 39000 bytes, so the longer texts need many
    // packets. The é takes two bytes in UTF-8, which would expose a length counted in characters.
    const std::string text =
        json{{"type", "chatMsg"}, {"content", {{"chat", "é" + std::string(i * 1000, 'x')}}}}.dump();
    ann.SendText(text);
    expected.push_back("text " + text);
  }
  // The offer has reached the server, yet no channel event has been logged: every text so far was
  // sent ahead of the opening.
  ASSERT_TRUE(WaitUntil([&] { return ServerView(kAnn)["offer"].is_string(); }));
  EXPECT_TRUE(ann.Lines("channel").empty());
  server_.Order("media_release");

  // The JSON library sorts keys, so content comes before type in the dumped text and this prefix
  // matches.
  const std::string chat = R"(text {"content":{"chat")";
  ASSERT_TRUE(bob.WaitFor(chat, expected.size()));
  // Compared inside EXPECT_TRUE, so a mismatch does not print some 780 kB of text.
  EXPECT_TRUE(bob.Lines(chat) == expected);
  EXPECT_EQ(ServerView(kAnn)["channel"], "chat");

  Order("hangup", kAnn, {{"cause_code", 200}});
  EXPECT_TRUE(ann.WaitFor("channel 3"));
  // After the hangup a text is refused with -1 and not queued as before the opening.
  EXPECT_EQ(ann.engine().SendDataChannelMessage("late", 4), -1);
}

TEST_F(Call, StatisticsMeasureEveryStream) {
  Client ann = Join(kAnn);
  Client bob = Join(kBob);
  ASSERT_TRUE(ann.SeesAndHears(kBob) && bob.SeesAndHears(kAnn));
  // Every value named must reach `least`. A report has several rows where its values have
  // different minimums; counters of loss or requests may rightly stay at 0.
  struct Expectation {
    const char* report;
    long least;
    std::vector<const char*> names;
  };
  const Expectation expectations[] = {
      {"voice", 1, {"ssrc", "bytesSent", "pktsSent"}},
      {"voice", 7000, {"iLevel"}},
      {"voice", 0, {"pktsLost", "Rtt", "micMute", "spkMute"}},
      {"camera", 1, {"bytesSent", "pktsSent", "inFR", "sentFR", "inW", "inH", "sentW", "sentH"}},
      {"camera", 0, {"pktsLost", "Rtt", "nacksRecv", "plisRecv"}},
      {"boba", 1, {"bytesRecv", "pktsRecv", "jitBufMs", "curDelayMs", "oLevel"}},
      {"boba", 0, {"pktsLost", "accRate"}},
      {"bobv", 1, {"bytesRecv", "pktsRecv", "recvFR", "decFR", "outFR"}},
      {"bobv", 0, {"pktsLost", "jitBufMs", "curDelayMs", "nacksSent"}},
      {"VideoBwe", 1, {"availableSendBw", "targetEncBr", "actualEncBr", "availableRecvBw"}},
      {"hardwareStatus", 1, {"cpuCores"}},
  };
  for (const auto& expected : expectations) {
    for (const char* name : expected.names) {
      // Polled one value at a time, as rates and round trips take a while to build up.
      ASSERT_TRUE(WaitUntil([&] { return ann.Stat(expected.report, name) >= expected.least; }))
          << expected.report << " " << name;
    }
  }
  EXPECT_EQ(ann.Stats(ann.engine(), "boba")["mediaType"], "audio");
  EXPECT_EQ(ann.Stats(ann.engine(), "camera")["mediaType"], "video");
  // The minimum of 0 above would accept any huge delay, so this sets a limit of one minute.
  EXPECT_LT(ann.Stat("bobv", "curDelayMs"), 60000);
}

}  // namespace
}  // namespace taurel_testing
