/*
 * Forwards device controls to the engine and keeps no state of its own. Starting and stopping
 * devices and asking for statistics go straight to the current peer connection, and the rest goes
 * through the provider. Without the engine object that an operation needs, the start and stop
 * calls return false and the statistics request does nothing.
 */
#include "RTC/engine_access.h"
#include "rtcsdk/device_manager.h"

namespace OVRTCMediaSdk {
namespace {

// Longer ids are cut to this many characters before they reach the engine: of a 130-character id,
// the last three are lost.
constexpr std::size_t kLongestAudioDeviceId = 127;

}  // namespace

bool OVRTCMediaDeviceManager::StartAudioInputDev(const std::string& id) {
  // The string made by substr() lives until the end of the full expression, so the pointer holds
  // for the whole engine call. It must not be kept beyond that.
  return Ask(CurrentPeer(), false, &Peer::StartAudioInputDevice, id.substr(0, kLongestAudioDeviceId).c_str());
}

bool OVRTCMediaDeviceManager::StartAudioOutputDev(const std::string& id) {
  return Ask(CurrentPeer(), false, &Peer::StartAudioOutputDevice,
             id.substr(0, kLongestAudioDeviceId).c_str());
}

bool OVRTCMediaDeviceManager::StopAudioInputDev() {
  return Ask(CurrentPeer(), false, &Peer::StopAudioInputDevice);
}
bool OVRTCMediaDeviceManager::StopAudioOutputDev() {
  return Ask(CurrentPeer(), false, &Peer::StopAudioOutputDevice);
}

// These two act on the peer connection, whereas MuteAdmSpeaker() below acts on the factory, so
// they have no effect before a peer connection exists.
void OVRTCMediaDeviceManager::MuteAudioOutputDev() { Provider().muteSpeaker(true); }
void OVRTCMediaDeviceManager::UnmuteAudioOutputDev() { Provider().muteSpeaker(false); }
// Only requests a report. Nothing is returned here, not even whether there was a peer connection
// to ask.
void OVRTCMediaDeviceManager::GetInputLevelAsync() { Tell(CurrentPeer(), &Peer::RequestStatsReport); }

bool OVRTCMediaDeviceManager::StartPlayingFile(const std::string& path) {
  return Provider().StartPlayingFile(path);
}
bool OVRTCMediaDeviceManager::DoMicSpkLoopTest() { return Provider().DoMicSpkLoopTest(); }
bool OVRTCMediaDeviceManager::PlayAheadAudioDeviceLoopTest() {
  return Provider().PlayAheadAudioDeviceLoopTest();
}
bool OVRTCMediaDeviceManager::StartAudioInputTest() { return Provider().StartAudioInputTest(); }
bool OVRTCMediaDeviceManager::StopAudioInputTest() { return Provider().StopAudioInputTest(); }
bool OVRTCMediaDeviceManager::IsAudioOutputDeviceMuted() { return Provider().IsAudioOutputDeviceMuted(); }
bool OVRTCMediaDeviceManager::MuteAdmSpeaker(bool mute) { return Provider().MuteAdmSpeaker(mute); }
bool OVRTCMediaDeviceManager::MuteAdmMic(bool mute) { return Provider().MuteAdmMic(mute); }
bool OVRTCMediaDeviceManager::GetSpeakerMute() { return Provider().GetSpeakerMute(); }
bool OVRTCMediaDeviceManager::GetMicrophoneMute() { return Provider().GetMicrophoneMute(); }
unsigned OVRTCMediaDeviceManager::GetSpeakerVolume() { return Provider().GetSpeakerVolume(); }
bool OVRTCMediaDeviceManager::SetSpeakerVolume(unsigned volume) {
  return Provider().SetSpeakerVolume(volume);
}
unsigned OVRTCMediaDeviceManager::GetMircophoneVolume() { return Provider().GetMircophoneVolume(); }
bool OVRTCMediaDeviceManager::SetMircophoneVolume(unsigned volume) {
  return Provider().SetMircophoneVolume(volume);
}

}  // namespace OVRTCMediaSdk
