/*
 * Runs the device settings window against a local test meeting and checks that a choice made there
 * has effect beyond the window. Device lists are swapped through meeting_.SetDevices while the
 * tests watch the preview, the user's tile in the meeting, the stored preference and the calls to
 * the host. Video and device changes arrive asynchronously, so those checks process events until
 * the state is reached.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QProgressBar>
#include <QTest>

#include "ConferenceManager/conference_service.h"
#include "Utils/user_config.h"
#include "manager/main_meeting_manager.h"
#include "screens/screens_fixture.h"

namespace client_mirel {
namespace {

class DeviceSettingsTest : public ScreensFixture {
 protected:
  QWidget& OpenSettings() {
    Click(OpenWindow(), "settings_button");
    return Window("DeviceSettingsWindow");
  }
};

TEST_F(DeviceSettingsTest, ChoosingAPluggedInCameraSwitchesThePreviewAndTheMeeting) {
  QWidget& settings = OpenSettings();
  auto& preview = Find<VideoTile>(settings, "frame_tile");
  EXPECT_TRUE(ProcessEventsUntil([&] { return Paints(preview, kOwnCamera); }));
  // The level starts to move only once microphone sound arrives, so it is waited for.
  EXPECT_TRUE(ProcessEventsUntil([&] { return Find<QProgressBar>(settings, "progress_line").value() > 0; }));
  Screenshot(settings, "settings");

  // Appends a second camera to the default devices while the window is open; the list must grow
  // without being reopened.
  meeting_.SetDevices(std::string(test_support::LocalMeeting::kOwnDevices) +
                      ";camera:id=usb,name=Desk camera,color=e02020,size=320x180,fps=10");
  auto& cameras = Find<QComboBox>(settings, "camera_box");
  ASSERT_TRUE(ProcessEventsUntil([&] { return cameras.count() == 2; }));
  // Two key presses pick each camera once, whichever was selected first: from the first entry Down
  // moves to the second, from the second Up moves back. The expected colour follows the name now
  // selected.
  for (int i = 0; i < 2; ++i) {
    QTest::keyClick(&cameras, cameras.currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
    const QColor expected = cameras.currentText() == "Desk camera" ? kGuestCamera : kOwnCamera;
    EXPECT_TRUE(SeeVideo("Morgan Ellis", expected));
    EXPECT_TRUE(ProcessEventsUntil([&] { return Paints(preview, expected); }));
  }
}

TEST_F(DeviceSettingsTest, TheSwitchesAreKeptAndTheWindowGoesWithTheMeeting) {
  JoinAsMember();
  // This list names no camera, which is why the camera box has to be disabled.
  meeting_.SetDevices("microphone:tone=440;speaker");
  QWidget& settings = OpenSettings();
  EXPECT_FALSE(Find(settings, "camera_box").isEnabled());
  Screenshot(settings, "settings_no_camera");

  Click(settings, "mirror_box");
  EXPECT_FALSE(UserConfig::getInstance()->GetUserPerferenceValue("mirror"));
  EXPECT_FALSE(MainMeetingManager::current()->conferenceService()->mirror);
  const bool was_checked = Find<QAbstractButton>(settings, "sound_check_box").isChecked();
  Click(settings, "sound_check_box");
  // The host is told the new state, the opposite of the one before the click.
  WaitFor(was_checked ? "OnSoundChecked|0" : "OnSoundChecked|1");

  Click(settings, "window_close_button");
  // Opening the window afresh shows that the switches are read back from what was kept, not from
  // the old widgets.
  Click(window(), "settings_button");
  EXPECT_FALSE(Find<QAbstractButton>(Window("DeviceSettingsWindow"), "mirror_box").isChecked());
  EXPECT_NE(Find<QAbstractButton>(Window("DeviceSettingsWindow"), "sound_check_box").isChecked(),
            was_checked);
  // The settings window is open at this point and must close with the meeting.
  Receive("meetingEnd", "");
  WaitFor("OnLeaveMeeting");
  EXPECT_FALSE(IsOpen("DeviceSettingsWindow"));
}

}  // namespace
}  // namespace client_mirel
