/*
 * Passes audio and device operations of the provider to the engine. Nearly all go to the peer
 * factory and so work without a connection; the last two need the peer connection. Ask() runs each
 * under the slot's guard and supplies false or 0 when the object is absent, so these values can
 * mean either the engine's own answer or that there was nothing to ask.
 */
#include "RTC/provider_state.h"

namespace OVRTCMediaSdk {

// The order is cameras, outputs with their default, then inputs with theirs. Outputs and inputs
// have the same types, so swapped arguments would still compile. Without a factory none of the
// pointers is written to, and callers should set the counts to 0 beforehand, as the device manager
// does.
bool OVRTCMediaProvider::EnumDeviceInfo(taurel::DeviceInfo** cameras, std::int32_t* camera_count,
                                        taurel::DeviceInfo** outputs, std::int32_t* output_count,
                                        taurel::DeviceInfo* default_output, taurel::DeviceInfo** inputs,
                                        std::int32_t* input_count, taurel::DeviceInfo* default_input) {
  return Ask(state_->factory, false, &Factory::EnumDeviceInfo, cameras, camera_count, outputs, output_count,
             default_output, inputs, input_count, default_input);
}

bool OVRTCMediaProvider::startMediaAecDump(const char* path) {
  return Ask(state_->factory, false, &Factory::StartAecDump, path);
}
// Has no result, so it does nothing when there is no factory.
void OVRTCMediaProvider::stopMediaAecDump() { Tell(state_->factory, &Factory::StopAecDump); }

bool OVRTCMediaProvider::StartPlayingFile(const std::string& path) {
  return Ask(state_->factory, false, &Factory::StartPlayingFile, path);
}

bool OVRTCMediaProvider::DoMicSpkLoopTest() {
  return Ask(state_->factory, false, &Factory::DoMicSpkLoopTest);
}
bool OVRTCMediaProvider::DoAudioDeviceLoopTest() {
  return Ask(state_->factory, false, &Factory::DoAudioDeviceLoopTest);
}
bool OVRTCMediaProvider::PlayAheadAudioDeviceLoopTest() {
  return Ask(state_->factory, false, &Factory::PlayAheadAudioDeviceLoopTest);
}
bool OVRTCMediaProvider::StartAudioInputTest() {
  return Ask(state_->factory, false, &Factory::StartAudioInputTest);
}
bool OVRTCMediaProvider::StopAudioInputTest() {
  return Ask(state_->factory, false, &Factory::StopAudioInputTest);
}

// False means either that the output is not muted or that there is no factory; hasPeerFactory()
// tells the two apart.
bool OVRTCMediaProvider::IsAudioOutputDeviceMuted() {
  return Ask(state_->factory, false, &Factory::IsAudioOutputDeviceMuted);
}
bool OVRTCMediaProvider::GetSpeakerMute() { return Ask(state_->factory, false, &Factory::GetSpeakerMute); }
bool OVRTCMediaProvider::GetMicrophoneMute() {
  return Ask(state_->factory, false, &Factory::GetMicrophoneMute);
}
bool OVRTCMediaProvider::MuteAdmSpeaker(bool mute) {
  return Ask(state_->factory, false, &Factory::MuteAdmSpeaker, mute);
}
bool OVRTCMediaProvider::MuteAdmMic(bool mute) {
  return Ask(state_->factory, false, &Factory::MuteAdmMic, mute);
}

unsigned OVRTCMediaProvider::GetSpeakerVolume() {
  // The fallback is 0u rather than 0 because Ask() takes its result type from this argument.
  return Ask(state_->factory, 0u, &Factory::GetSpeakerVolume);
}
bool OVRTCMediaProvider::SetSpeakerVolume(unsigned volume) {
  return Ask(state_->factory, false, &Factory::SetSpeakerVolume, volume);
}
unsigned OVRTCMediaProvider::GetMircophoneVolume() {
  return Ask(state_->factory, 0u, &Factory::GetMicrophoneVolume);
}
bool OVRTCMediaProvider::SetMircophoneVolume(unsigned volume) {
  return Ask(state_->factory, false, &Factory::SetMicrophoneVolume, volume);
}

// Without a factory `detail` keeps the value it had, so it is worth reading only if the caller has
// set it beforehand.
bool OVRTCMediaProvider::RecreateADM(std::int64_t* detail) {
  return Ask(state_->factory, false, &Factory::RecreateADM, detail);
}
// Uses the connection, unlike MuteAdmSpeaker(), so it returns false until createPeerConnection()
// has filled the slot.
bool OVRTCMediaProvider::muteSpeaker(bool mute) { return Ask(state_->peer, false, &Peer::MuteSpeaker, mute); }
bool OVRTCMediaProvider::ResetAudioDeviceModule() {
  return Ask(state_->peer, false, &Peer::ResetAudioDeviceModule);
}

}  // namespace OVRTCMediaSdk
