// Two members of a local meeting, each with a sound server of their own as if on two machines.

#include "DeviceManager/device_manager.h"
#include "conference/conference_fixture.h"
#include "rtcsdk/device_manager.h"
#include "sound/sound_fixture.h"
#include "taurel_testing/recognition.h"

namespace {

using OVRTCMediaSdk::kMediaDeviceAudioOutput;
using OVRTCMediaSdk::OVRTCMediaDeviceManager;

// The two microphones differ in pitch so that a recording tells whose sound it holds: 700 Hz is
// the guest, 1300 Hz would be the own microphone coming back.
constexpr int kOwnToneHz = 1300;
constexpr int kGuestToneHz = 700;
constexpr char kSoundDevices[] = "hardware";

class SoundMeeting : protected OwnSoundServer, public ConferenceFixture {
 protected:
  SoundMeeting() {
    // Both servers need their speaker before anything plays: the own one is recorded below, and
    // the guest's client is started against the other.
    for (test_support::SoundServer* server : {&sound, &guest_sound_}) server->LoadSpeaker("speaker");
    sound.LoadMicrophone("microphone", kOwnToneHz);
    guest_sound_.LoadMicrophone("microphone", kGuestToneHz);
    // Chosen before a test calls Enter, so that the meeting starts with the sound server's
    // devices.
    meeting_.SetDevices(kSoundDevices);
    // Recording starts after the speaker is loaded and goes on into the same file for the whole
    // test, so each check judges the latest sound.
    recorder_ = sound.Record("speaker", speaker_file_);
  }
  // The engine lets go of the sound server before it stops.
  ~SoundMeeting() override { service_.reset(); }

  std::unique_ptr<test_support::MeetingGuest> AddGuest() {
    return meeting_.AddGuest("guest", kSoundDevices, guest_sound_.ClientEnvironment());
  }

  /// What the own speaker plays, judged until it holds or time runs out.
  bool SpeakerPlays(int hz) {
    // Polls the growing file while events are processed, so a tone that starts late is still
    // found.
    return test_support::ProcessEventsUntil([&] { return taurel_testing::HearsTone(speaker_file_, hz); });
  }
  bool SpeakerFallsSilent() {
    return test_support::ProcessEventsUntil([&] { return taurel_testing::HearsSilence(speaker_file_); });
  }

  test_support::SoundServer guest_sound_;
  const std::string speaker_file_ = meeting_.folder().Path("speaker.raw").value();
  std::unique_ptr<test_support::ChildProcess> recorder_;
};

TEST_F(SoundMeeting, TheGuestsMicrophoneIsHeardUntilItOrTheOwnSpeakerIsMuted) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  const auto guest = AddGuest();
  ASSERT_TRUE(SpeakerPlays(kGuestToneHz));
  // Means something only after the guest's tone was heard; before that, an empty recording would
  // pass as well.
  EXPECT_FALSE(taurel_testing::HearsTone(speaker_file_, kOwnToneHz));

  guest->Do("mute");
  EXPECT_TRUE(SpeakerFallsSilent());
  guest->Do("unmute");
  EXPECT_TRUE(SpeakerPlays(kGuestToneHz));

  // The guest stays unmuted from here on, so the silence that follows can come only from muting
  // the own output.
  auto& engine = *OVRTCMediaDeviceManager::getInstance();
  engine.MuteAudioOutputDev();
  EXPECT_TRUE(SpeakerFallsSilent());
  engine.UnmuteAudioOutputDev();
  EXPECT_TRUE(SpeakerPlays(kGuestToneHz));
}

TEST_F(SoundMeeting, ASpeakerPluggedInDuringTheMeetingIsListedUntilItIsUnplugged) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  const auto guest = AddGuest();
  ASSERT_TRUE(SpeakerPlays(kGuestToneHz));
  auto* const devices = OVDeviceManager::getInstance();
  // Asks the device manager afresh at each call, so it can be polled while devices come and go.
  const auto listed = [&] {
    return devices->GetDeviceByAndType("headset", kMediaDeviceAudioOutput) != nullptr;
  };
  ASSERT_NE(devices->GetDeviceByAndType("speaker", kMediaDeviceAudioOutput), nullptr);
  EXPECT_FALSE(listed());

  // Clears earlier notices so that plugging in has to cause one of its own; the second Forget does
  // the same for unplugging.
  Forget();
  const int headset = sound.LoadSpeaker("headset");
  ASSERT_SOON(listed() && Seen("device changed"));
  Forget();
  sound.Unload(headset);
  ASSERT_SOON(!listed() && Seen("device changed"));
  // Once the headset has come and gone, the first speaker has to be the current output and still
  // carry the guest's tone.
  EXPECT_EQ(devices->GetCurrentAudioOutput()->id, "speaker");
  EXPECT_TRUE(SpeakerPlays(kGuestToneHz));
}

}  // namespace
