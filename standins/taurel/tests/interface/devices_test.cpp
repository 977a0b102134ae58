#include <gmock/gmock.h>

#include <atomic>
#include <future>

#include "base/strings.h"
#include "support/recorder.h"
#include "support/stage.h"
#include "testing/child_process.h"
#include "testing/paths.h"
#include "testing/temp_dir.h"

namespace taurel_testing {
namespace {

using taurel::PeerConnectionFactoryInterface;
using test_support::ScopedEnv;
using test_support::WaitUntil;
using testing::ElementsAre;
using Frame = std::unique_ptr<taurel::VideoFrame>;

struct Listing {
  explicit Listing(PeerConnectionFactoryInterface& factory) {
    taurel::DeviceInfo* arrays[3];
    std::int32_t counts[3];
    EXPECT_TRUE(factory.EnumDeviceInfo(&arrays[0], &counts[0], &arrays[1], &counts[1], &default_output,
                                       &arrays[2], &counts[2], &default_input));
    for (int kind = 0; kind < 3; ++kind) {
      for (const auto* device = arrays[kind]; device != arrays[kind] + counts[kind]; ++device) {
        devices.push_back(base::StringPrintf("%s|%s|%d", device->id, device->name, device->form_factor));
      }
    }
  }

  std::vector<std::string> devices;
  taurel::DeviceInfo default_output;
  taurel::DeviceInfo default_input;
};

TEST(Settings, NameTheDevicesAndTheirDefaults) {
  const ScopedEnv setting(
      "TAUREL_DEVICES",
      "camera:name=Front; screen; speaker:hdmi; speaker:id=desk,default; microphone; microphone");
  const Listing listing(*PeerConnectionFactoryInterface::Create("", false, nullptr)->factory);
  EXPECT_THAT(listing.devices,
              ElementsAre("camera-1|Front|10", "speaker-1|Test speaker 1|9", "desk|Test speaker 2|1",
                          "microphone-1|Test microphone 1|10", "microphone-2|Test microphone 2|10"));
  EXPECT_STREQ(listing.default_output.id, "desk");
  EXPECT_STREQ(listing.default_input.id, "microphone-1");
}

TEST(Settings, HavingNoDevicesIsNoFailureButAMalformedListIs) {
  // The machine's own devices are looked for through PulseAudio, whose client would otherwise make its
  // runtime folder in the temporary folder, where it outlives the test.
  const test_support::TempDir runtime;
  const ScopedEnv runtime_variable("XDG_RUNTIME_DIR", runtime.path().value());
  EXPECT_TRUE(PeerConnectionFactoryInterface::Create("hardware", false, nullptr)->factory);
  const std::string malformed[] = {"webcam",           "camera:size=0x0",
                                   "camera:color=red", "microphone:loud",
                                   "@/missing",        "speaker:id=" + std::string(128, 'x')};
  for (const auto& text : malformed) {
    const ScopedEnv setting("TAUREL_DEVICES", text);
    const auto made = PeerConnectionFactoryInterface::Create("", false, nullptr);
    EXPECT_EQ(made->result, 10) << text;
    EXPECT_EQ(made->detail, taurel::kErrorBadSetting);
  }
  const ScopedEnv setting("TAUREL_DEVICES", "none");
  // The connection outlives its factory.
  const auto engine = PeerConnectionFactoryInterface::Create("", false, nullptr)
                          ->factory->CreatePeerConnection(nullptr, 0, nullptr, nullptr, true);
  EXPECT_EQ(engine->CreateAudioTrack("a", {}), nullptr);
  EXPECT_EQ(engine->CreateVideoTrack("v", "", 1280, 720, 20, 0, 0), nullptr);
  EXPECT_FALSE(engine->StartAudioOutputDevice(""));
}

class Devices : public testing::Test {
 protected:
  taurel::TrackHandle OpenCamera(const char* id) {
    return engine_->CreateVideoTrack("camera", id, 1280, 720, 20, 0, 0);
  }

  /// Runs a Python script that writes the file `sys.argv[1]`.
  std::string MakeFile(const std::string& name, const std::string& script) {
    const std::string path = stage_.folder().Path(name).value();
    EXPECT_EQ(
        test_support::RunCommand({test_support::kPython, "-c", "import sys\n" + script, path}).exit_code, 0);
    return path;
  }

  std::string MakeWav(int hz) {
    return MakeFile(std::to_string(hz) + ".wav", base::StringPrintf(R"(import math, struct, wave
with wave.open(sys.argv[1], "w") as out:
    out.setparams((1, 2, 16000, 0, "NONE", ""))
    out.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(math.tau * %d * i / 16000))) for i in range(8000))))",
                                                                    hz));
  }

  Stage stage_;
  Recorder recorder_;
  PatternWatcher view_;
  std::unique_ptr<taurel::PeerConnectionInterface> engine_ =
      stage_.factory().CreatePeerConnection(nullptr, 0, &recorder_, nullptr, true);
};

TEST_F(Devices, WhatCannotBeOpenedGivesNoTrackAndAnError) {
  struct : taurel::MediaErrorCollectorObserver, taurel::AccumulatedLoggingCallback, Recorder {
    void OnError(std::int32_t code, std::int32_t) override { Note("error " + std::to_string(code)); }
    void OnLog(const std::string& text) override { Note("log " + text); }
  } diagnostics;
  const auto errors = taurel::MediaErrorCollectorInterface::Create();
  const auto log = taurel::AccumulatedLoggingInterface::Create();
  errors->RegisterObserver(&diagnostics);
  log->RegisterCallback(&diagnostics, taurel::kLogError);
  stage_.SetMoreDevices("camera:id=gone,file=/missing; camera:id=junk,file=" +
                        stage_.folder().Write("junk", std::string(999, '?')).value());

  for (const char* id : {"unknown", "gone", "junk"}) EXPECT_EQ(OpenCamera(id), nullptr) << id;
  EXPECT_EQ(engine_->CreateVideoTrack("camera", "ann", 1280, 720, 0, 0, 0), nullptr);
  const ScopedEnv no_display("DISPLAY", "/missing:0");
  EXPECT_EQ(engine_->CreateScreenTrack("screen", 12, 1), nullptr);
  EXPECT_TRUE(diagnostics.WaitFor("error 3", 3) && diagnostics.WaitFor("log file: "));

  errors->Stop();
  const auto error_count = diagnostics.Lines("error").size();
  OpenCamera("gone");
  recorder_.Stats(*engine_, "VideoBwe");
  EXPECT_EQ(diagnostics.Lines("error").size(), error_count);
  EXPECT_THAT(recorder_.Lines("notice"), ElementsAre());
}

TEST_F(Devices, ViewsShareOneConversionInTheConnectionsFormat) {
  stage_.SetMoreDevices("camera:id=odd,size=161x91");
  std::mutex mutex;
  std::vector<Frame> frames[2];
  const auto keep = [&](Frame frame, void* list) {
    std::lock_guard lock(mutex);
    static_cast<std::vector<Frame>*>(list)->push_back(std::move(frame));
  };
  const auto track = OpenCamera("odd");
  for (auto& list : frames) ASSERT_EQ(engine_->RegisterFrameCallback(track, keep, &list, true, false), 0);
  Watch(*engine_, track, view_);
  ASSERT_TRUE(WaitUntil([&] { return view_.SeesMoving(kAnn.color); }));
  engine_.reset();

  const Frame& shared = frames[1].front();
  EXPECT_TRUE(std::any_of(frames[0].begin(), frames[0].end(),
                          [&](auto& frame) { return frame->planes() == shared->planes(); }));
  EXPECT_EQ(shared->format(), 7);
  EXPECT_THAT(shared->strides(), ElementsAre(4 * 161, 0, 0));
  EXPECT_EQ(shared->planes().at(0)[4 * 161 * 91 - 1], 255);

  engine_ = stage_.factory().CreatePeerConnection(nullptr, 0, nullptr, nullptr, false);
  Watch(*engine_, OpenCamera("bob"), view_);
  EXPECT_TRUE(WaitUntil([&] { return view_.SeesMoving(kBob.color); }));
  EXPECT_EQ(view_.latest().format, taurel::kPixelFormatI420);
}

TEST_F(Devices, UnregisteringWaitsForARunningCallEvenOfADestroyedTrack) {
  for (const bool destroy_first : {false, true}) {
    std::promise<void> release;
    std::atomic<int> calls{0};
    const auto track = OpenCamera("ann");
    engine_->RegisterFrameCallback(
        track,
        [&](Frame, void*) {
          ++calls;
          release.get_future().wait();
          engine_->GetSignalingState();
        },
        &calls, true, false);
    ASSERT_TRUE(WaitUntil([&] { return calls > 0; }));
    if (destroy_first) engine_->DestroyVideoTrack(track);

    auto unregistered =
        std::async(std::launch::async, [&] { return engine_->UnregisterFrameCallback(track, &calls, true); });
    // A call that does not wait is back long before this; one that does cannot be back at all.
    EXPECT_EQ(unregistered.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    release.set_value();
    EXPECT_EQ(unregistered.get(), destroy_first ? -1 : 0);
  }
}

TEST_F(Devices, AFrameCallbackMayDeleteTheConnection) {
  std::promise<void> registered;
  engine_->RegisterFrameCallback(
      OpenCamera("ann"),
      [&](Frame, void*) {
        registered.get_future().wait();
        engine_.reset();
        recorder_.Note("deleted");
      },
      nullptr, true, false);
  registered.set_value();
  EXPECT_TRUE(recorder_.WaitFor("deleted"));
}

TEST_F(Devices, PluggingIsReportedAndAResetFallsBackToTheDefault) {
  const std::string dump = stage_.folder().Path("dump").value();
  ASSERT_TRUE(stage_.factory().StartAecDump(dump.c_str()));
  stage_.SetMoreDevices("microphone:id=headset,tone=1500");
  ASSERT_TRUE(recorder_.WaitFor("plugged headset"));
  ASSERT_TRUE(engine_->StartAudioInputDevice("headset"));
  EXPECT_TRUE(WaitUntil([&] { return HearsTone(dump, 1500); }));

  stage_.SetMoreDevices("");
  ASSERT_TRUE(recorder_.WaitFor("unplugged headset"));
  EXPECT_TRUE(engine_->ResetAudioDeviceModule());
  EXPECT_TRUE(WaitUntil([&] { return HearsTone(dump, kAnn.tone_hz); }));
  stage_.factory().MuteAdmMic(true);
  EXPECT_TRUE(WaitUntil([&] { return HearsSilence(dump); }));
}

TEST_F(Devices, FilesLoopAsCameraAndMicrophone) {
  const std::string video =
      MakeFile("clip.y4m", R"(frame = b"FRAME\n" + bytes([81] * 4096 + [90] * 1024 + [240] * 1024)
open(sys.argv[1], "wb").write(b"YUV4MPEG2 W64 H64 F10:1 Ip A1:1 C420\n" + 3 * frame))");
  stage_.SetMoreDevices("camera:id=clip,size=64x64,file=" + video +
                        ";microphone:id=wav,file=" + MakeWav(1200));
  const std::string dump = stage_.folder().Path("dump").value();
  stage_.factory().StartAecDump(dump.c_str());
  ASSERT_TRUE(engine_->StartAudioInputDevice("wav"));
  ASSERT_EQ(Watch(*engine_, OpenCamera("clip"), view_), 0);

  EXPECT_TRUE(WaitUntil([&] { return view_.count() > 7; }));
  EXPECT_TRUE(SameColor(view_.latest().color, 0xff0000)) << std::hex << view_.latest().color;
  constexpr std::size_t kThreeRoundsBytes = 3 * 48000;
  EXPECT_TRUE(WaitUntil(
      [&] { return stage_.folder().Read("dump").size() > kThreeRoundsBytes && HearsTone(dump, 1200); }));
}

TEST_F(Devices, AMicrophoneThatFailsAfterItsStartRaisesTheNotice) {
  MakeWav(900);
  const std::string sound = stage_.folder().Read("900.wav");
  // The file opens, but its format tag names no encoding.
  const auto broken = stage_.folder().Write("broken.wav", sound.substr(0, 20) + "??" + sound.substr(22));
  stage_.SetMoreDevices("microphone:id=broken,file=" + broken.value());
  engine_->StartAudioInputDevice("broken");
  EXPECT_TRUE(recorder_.WaitFor("notice 1"));
}

TEST_F(Devices, AWavFilePlaysOnTheSpeakerStartedLast) {
  engine_->StartAudioOutputDevice("bob");
  engine_->StopAudioOutputDevice();
  EXPECT_FALSE(
      stage_.factory().StartPlayingFile(stage_.folder().Write("text.wav", "not a sound at all").value()));
  ASSERT_TRUE(stage_.factory().StartPlayingFile(MakeWav(900)));
  EXPECT_TRUE(WaitUntil([&] { return HearsTone(stage_.SpeakerFile(kBob), 900); }));
}

}  // namespace
}  // namespace taurel_testing
