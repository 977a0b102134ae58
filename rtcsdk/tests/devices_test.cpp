/*
 * Plugs made-up devices into the engine and checks what the device manager lists and reports,
 * which field trials a new factory takes from the media settings, and how a failed factory's error
 * reaches the relays. A device string given to Plug shows in the manager's lists once a factory is
 * created or DeviceMotify runs. Creating a factory refreshes the lists without a report, while
 * DeviceMotify reports through the callback that the Devices fixture registers. Those reports
 * gather in one file-level vector, which ChangeTo empties each time it returns them.
 */
#include <gmock/gmock.h>

#include "rtcsdk/device_manager.h"
#include "rtcsdk/engine_relays.h"
#include "rtcsdk/media_setting.h"
#include "support/engine_fixture.h"
#include "support/recorder.h"

namespace {

using namespace OVRTCMediaSdk;
using testing::ElementsAre;
using testing::IsEmpty;
using Engine = taurel::PeerConnectionFactoryInterface;

// Kept at file scope so that the callback captures nothing and stays valid however long the
// manager holds it after a fixture is gone.
std::vector<std::string> reports;

std::vector<std::string> Ids(const OVRTCMediaDeviceManager::DeviceList& devices) {
  std::vector<std::string> ids;
  for (const OVRTCMediaDevice* device : devices) ids.push_back(device->id);
  return ids;
}

class Devices : public rtcsdk_test::EngineFixture {
 protected:
  Devices() {
    manager.SetDidMediaDeviceEvent(
        [](bool added, OVRTCMediaDevice* device) { reports.push_back((added ? "+" : "-") + device->id); });
  }

  std::vector<std::string> ChangeTo(const std::string& devices) {
    Plug(devices);
    // The reports are read as soon as this call returns, so the callback has to run inside it.
    manager.DeviceMotify();
    return std::exchange(reports, {});
  }

  OVRTCMediaDeviceManager& manager = *OVRTCMediaDeviceManager::getInstance();
};

TEST_F(Devices, EachFactoryRefreshesTheListsSilently) {
  EXPECT_EQ(manager.GetVideoDeviceNum(), 0);
  EXPECT_FALSE(manager.StartAudioInputDev("microphone-1"));
  ASSERT_TRUE(provider.createPeerFactory(""));
  // The pointer is kept across the second factory, which no longer lists this camera. The test's
  // last line still reads through it, so the manager must keep a device alive after it leaves the
  // list.
  const OVRTCMediaDevice* red = manager.GetDeviceByIdAndType("red", kMediaDeviceCamera);
  EXPECT_EQ(manager.GetDeviceByIdAndType("red", kMediaDeviceAudioInput), nullptr);

  Plug("microphone:id=a; microphone:id=b,default; speaker:id=c; speaker:id=tv,hdmi,default; speaker:id=d");
  ASSERT_TRUE(provider.createPeerFactory(""));
  EXPECT_THAT(manager.GetVideoInputDevice(), IsEmpty());
  // The default microphone moves ahead of the one plugged first. For speakers hdmi outweighs
  // default: tv has both marks and still comes last, behind c and d in their plugged order.
  EXPECT_THAT(Ids(manager.GetAudioInputDevice()), ElementsAre("b", "a"));
  EXPECT_THAT(Ids(manager.GetAudioOutputDevice()), ElementsAre("c", "d", "tv"));
  EXPECT_THAT(reports, IsEmpty());
  EXPECT_EQ(red->ToString(), "deviceName:Test camera 1,deviceId:red,deviceType:VideoInputDevice");
}

TEST_F(Devices, ChangesAreFoundByIdAndReported) {
  Plug("camera:id=a; microphone:id=m; speaker:id=s");
  ASSERT_TRUE(provider.createPeerFactory(""));

  EXPECT_THAT(ChangeTo("camera:id=a; camera:id=b; microphone:id=m; speaker:id=s"), ElementsAre("+b"));
  EXPECT_THAT(ChangeTo("camera:id=a; camera:id=c; microphone:id=m; speaker:id=s"), ElementsAre("-a", "+c"));
  EXPECT_THAT(ChangeTo("microphone:id=n; speaker:id=s"), ElementsAre("-a", "-a", "-s"));
  EXPECT_THAT(Ids(manager.GetAudioInputDevice()), ElementsAre("n"));
  EXPECT_THAT(ChangeTo("microphone:id=n; speaker:id=s; speaker:id=usb; speaker:id=tv,hdmi"),
              ElementsAre("-usb"));
  // The new speaker usb goes ahead of s, which was there before, whereas tv is just as new but
  // stays last because it is hdmi.
  EXPECT_THAT(Ids(manager.GetAudioOutputDevice()), ElementsAre("usb", "s", "tv"));
  EXPECT_THAT(ChangeTo("none"), IsEmpty());
}

using Provider = rtcsdk_test::EngineFixture;

TEST_F(Provider, ASwitchTurnedOffLeavesTheNextFactorysTrials) {
  OVRTCMediaSetting& setting = *OVRTCMediaSetting::GetInstance();
  setting.SetAEC3Enable(true);
  setting.SetEnableAudioNeteqCapacityOpt("abc");
  setting.SetUseOpuspacketLostSwitch(true);
  ASSERT_TRUE(provider.createPeerFactory(""));
  EXPECT_EQ(Engine::GetFieldTrial("AEC3"), "Enabled");
  EXPECT_EQ(Engine::GetFieldTrial("Orvisa-Audio-Neteq-Capacity-Opt-Enable"), "abc");
  EXPECT_EQ(provider.GetConfigFloatVar(7), 0.25f);

  setting.SetAEC3Enable(false);
  setting.SetEnableAudioNeteqCapacityOpt("");
  ASSERT_TRUE(provider.createPeerFactory(""));
  // The match runs from the label to the newline, so a leftover AEC3 or neteq entry in this list
  // would break it.
  EXPECT_TRUE(log.Mentions(
      "fieldtrail:WebRTC-Audio-SendSideBwe/Enabled/WebRTC-Audio-ABWENoTWCC/Enabled/WindowsAudioWave/Enabled/"
      "Orvisa-DisableCloseOrOpenVideoDueToBw/Enabled/Orvisa-Audio-BWE-Disable/Enabled/"
      "Orvisa-Video-Padding-Opt-Enable/Enabled/Orvisa-Audio-DsoundDevice-Enable/Enabled/"
      "Orvisa-Camera-Adapter/Enabled/\n"));
}

TEST_F(Provider, AFailedFactoryKeepsItsDetailAndReachesTheRelays) {
  // Declared before the relays so that they are destroyed after them, since both callbacks hold
  // references to these recorders.
  rtcsdk_test::Recorder<int> errors;
  rtcsdk_test::Recorder<std::string> lines;
  OVRTCCommonMediaErrorCollector collector;
  OVRTCCommonMsgManger log_relay;
  collector.InitMediaErrorCollectorCallback([&](int code, int) { errors.Add(code); });
  log_relay.InitWebRTCCallback([&](const std::string& line) { lines.Add(line); }, taurel::kLogError);
  collector.StartUpLoadMediaError();
  log_relay.StartUpLoadWebRTCLog();

  // No factory can be built from this device string. The relays are started first so that they are
  // listening when the creation fails.
  Plug("toaster");
  EXPECT_FALSE(provider.createPeerFactory(""));
  EXPECT_FALSE(provider.hasPeerFactory());
  EXPECT_EQ(provider.getFactoryDetailCode(), taurel::kErrorBadSetting);
  EXPECT_THAT(errors.Await(1), ElementsAre(taurel::kErrorBadSetting));
  EXPECT_FALSE(lines.Await(1).empty());
}

}  // namespace
