#include "RTC/engine_access.h"

namespace OVRTCMediaSdk {

bool OVRTCMediaProvider::EnumDeviceInfo(taurel::DeviceInfo** cameras, std::int32_t* camera_count,
                                        taurel::DeviceInfo** outputs, std::int32_t* output_count,
                                        taurel::DeviceInfo* default_output, taurel::DeviceInfo** inputs,
                                        std::int32_t* input_count, taurel::DeviceInfo* default_input) {
  return Ask(factory_, false, &Factory::EnumDeviceInfo, cameras, camera_count, outputs, output_count,
             default_output, inputs, input_count, default_input);
}

bool OVRTCMediaProvider::startMediaAecDump(const char* path) {
  return Ask(factory_, false, &Factory::StartAecDump, path);
}
void OVRTCMediaProvider::stopMediaAecDump() { Tell(factory_, &Factory::StopAecDump); }

bool OVRTCMediaProvider::StartPlayingFile(const std::string& path) {
  return Ask(factory_, false, &Factory::StartPlayingFile, path);
}

bool OVRTCMediaProvider::DoMicSpkLoopTest() { return Ask(factory_, false, &Factory::DoMicSpkLoopTest); }
bool OVRTCMediaProvider::DoAudioDeviceLoopTest() {
  return Ask(factory_, false, &Factory::DoAudioDeviceLoopTest);
}
bool OVRTCMediaProvider::PlayAheadAudioDeviceLoopTest() {
  return Ask(factory_, false, &Factory::PlayAheadAudioDeviceLoopTest);
}
bool OVRTCMediaProvider::StartAudioInputTest() { return Ask(factory_, false, &Factory::StartAudioInputTest); }
bool OVRTCMediaProvider::StopAudioInputTest() { return Ask(factory_, false, &Factory::StopAudioInputTest); }

bool OVRTCMediaProvider::IsAudioOutputDeviceMuted() {
  return Ask(factory_, false, &Factory::IsAudioOutputDeviceMuted);
}
bool OVRTCMediaProvider::GetSpeakerMute() { return Ask(factory_, false, &Factory::GetSpeakerMute); }
bool OVRTCMediaProvider::GetMicrophoneMute() { return Ask(factory_, false, &Factory::GetMicrophoneMute); }
bool OVRTCMediaProvider::MuteAdmSpeaker(bool mute) {
  return Ask(factory_, false, &Factory::MuteAdmSpeaker, mute);
}
bool OVRTCMediaProvider::MuteAdmMic(bool mute) { return Ask(factory_, false, &Factory::MuteAdmMic, mute); }

unsigned OVRTCMediaProvider::GetSpeakerVolume() { return Ask(factory_, 0u, &Factory::GetSpeakerVolume); }
bool OVRTCMediaProvider::SetSpeakerVolume(unsigned volume) {
  return Ask(factory_, false, &Factory::SetSpeakerVolume, volume);
}
unsigned OVRTCMediaProvider::GetMircophoneVolume() {
  return Ask(factory_, 0u, &Factory::GetMicrophoneVolume);
}
bool OVRTCMediaProvider::SetMircophoneVolume(unsigned volume) {
  return Ask(factory_, false, &Factory::SetMicrophoneVolume, volume);
}

bool OVRTCMediaProvider::RecreateADM(std::int64_t* detail) {
  return Ask(factory_, false, &Factory::RecreateADM, detail);
}
bool OVRTCMediaProvider::muteSpeaker(bool mute) { return Ask(peer_, false, &Peer::MuteSpeaker, mute); }
bool OVRTCMediaProvider::ResetAudioDeviceModule() { return Ask(peer_, false, &Peer::ResetAudioDeviceModule); }

}  // namespace OVRTCMediaSdk
