// The call screens' ring tone against a real sound server.

#include <QMediaPlayer>
#include <QMediaPlaylist>

#include "call/call_fixture.h"
#include "sound/sound_fixture.h"
#include "taurel_testing/recognition.h"

namespace client_mirel {
namespace {

using test_support::ProcessEventsUntil;

class RingTone : protected OwnSoundServer, public CallFixture {
 protected:
  bool SinkPlaysSound(const std::string& file) {
    // The size is checked first: kJudgedBytes is 48000 * 2 / 5 = 19200 bytes, and a recording that
    // has barely begun must not be judged.
    return ProcessEventsUntil([&] {
      return folder_.Read(file).size() >= kJudgedBytes &&
             !taurel_testing::HearsSilence(folder_.Path(file).value());
    });
  }
};

TEST_F(RingTone, RingsIntoTheSpeakerUntilTheCallerGivesUp) {
  // Loaded before the call arrives, because a call screen that finds no speaker gets no player, as
  // the next test shows.
  sound.LoadSpeaker("speaker");
  const auto recorder = sound.Record("speaker", folder_.Path("speaker.raw").value());
  const QWidget& dialog = ReceiveCall();
  const auto* player = dialog.findChild<QMediaPlayer*>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(SinkPlaysSound("speaker.raw"));
  EXPECT_EQ(player->playlist()->playbackMode(), QMediaPlaylist::CurrentItemInLoop);
  sdk().CloseCalleeDialog();
  // Read without waiting, so closing the dialog has to stop the player before it returns.
  EXPECT_EQ(player->state(), QMediaPlayer::StoppedState);
}

TEST_F(RingTone, AServerWithoutSpeakersGetsNoPlayerAndTheCallStillRings) {
  QWidget& dialog = ReceiveCall();
  EXPECT_EQ(dialog.findChild<QMediaPlayer*>(), nullptr);
  Click(dialog, "meeting_decline");
  WaitFor("OnUIClosed");
  // The first call that the host got has to be the cancellation, ahead of the closing of the
  // window.
  EXPECT_EQ(host_.Calls().front(), "OnVoipCallCancelled|0");
}

}  // namespace
}  // namespace client_mirel
