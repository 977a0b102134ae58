#include <glog/logging.h>

#include "ConferenceManager/conference_state.h"
#include "DeviceManager/device_manager.h"
#include "MeetingHttp/rlx_logger.h"
#include "OrvisaUISDK/toast_manager.h"
#include "rtcsdk/device_manager.h"
#include "rtcsdk/media_connection.h"
#include "rtcsdk/media_setting.h"

namespace {

OVRTCMediaSdk::OVRTCMediaDeviceManager& Engine() {
  return *OVRTCMediaSdk::OVRTCMediaDeviceManager::getInstance();
}

void ReportMissing(const char* text) {
  monitor::Error({{"value", "mediaError"}, {"errCode", "606"}, {"errMsg", text}});
}

}  // namespace

bool OVConferenceService::IsCameraEnable() const {
  return !devices_initialised_ || Engine().GetVideoDeviceNum() > 0;
}

bool OVConferenceService::IsAudioEnable() const {
  return !devices_initialised_ || Engine().GetAudioInputDeviceNum() > 0;
}

bool OVConferenceService::IsAudioOutEnable() const {
  return !devices_initialised_ || Engine().GetAudioOutputDeviceNum() > 0;
}

bool OVConferenceService::IsMicrophoneRunning() const {
  return state_->has_peer_factory && !state_->no_microphone && state_->audio_devices_started;
}

void OVConferenceService::ReportMissingDevices() {
  auto* const toasts = OVToastManager::GetOVToastManagerInst();
  if (!IsCameraEnable()) {
    video_meeting_ = false;
    toasts->GenerateNoCameraMessage();
    ReportMissing("No Camera");
  }
  if (!IsAudioEnable()) {
    state_->no_microphone = true;
    LOG(INFO) << " no mic.";
    ReportMissing("No Microphone");
    toasts->GenerateNoVoiceDeviceMessage();
  } else if (!IsAudioOutEnable()) {
    LOG(INFO) << " no playout.";
    ReportMissing("No Speaker");
    toasts->GenerateNoVoiceDeviceMessage();
  }
}

// Playout starts before capture.
void OVConferenceService::StartAudioDevices(const Device* speaker, const Device* microphone) {
  if (speaker) state_->audio_devices_started &= Engine().StartAudioOutputDev(speaker->id);
  if (microphone) state_->audio_devices_started &= Engine().StartAudioInputDev(microphone->id);
}

void OVConferenceService::RestartAudioDevices(const Device* speaker, const Device* microphone) {
  state_->audio_devices_started &= Engine().StopAudioInputDev();
  state_->audio_devices_started &= Engine().StopAudioOutputDev();
  StartAudioDevices(speaker, microphone);
  NotifyDeviceChange();
}

void OVConferenceService::ChangeAudioInputDevice(Device* device) {
  if (!device) return;
  Post([this, device] {
    Engine().StopAudioInputDev();
    LOG(INFO) << "change audioinput device, new_dev==" << device->name;
    Engine().StartAudioInputDev(device->id);
    NotifyDeviceChange();
  });
}

void OVConferenceService::ChangeAudioOutputDevice(Device* device) {
  if (!device) return;
  Post([this, device] {
    const Device* const microphone = OVDeviceManager::getInstance()->GetCurrentAudioInput();
    LOG(INFO) << "change playout device: " << device->name;
    LOG(INFO) << "change playout device, first start playout: " << device->name;
    if (microphone) LOG(INFO) << "change playout device, second start record: " << microphone->name;
    RestartAudioDevices(device, microphone);
  });
}

void OVConferenceService::ChangeAudioDeviceForPlugin() {
  Post([this] {
    const auto* const devices = OVDeviceManager::getInstance();
    const Device* const microphone = devices->GetCurrentAudioInput();
    if (microphone) state_->no_microphone = false;
    RestartAudioDevices(devices->GetCurrentAudioOutput(), microphone);
  });
}

void OVConferenceService::ChangeVideoInputDevice(Device* device) {
  Post([this, device] { NotifyChangeVideoInput(device); });
}

void OVConferenceService::ChangeVideoInput(void* device) {
  Post([this, device] {
    if (!video_meeting_ || !device || !connection_) return;
    connection_->ChangeVideoInputDevice(static_cast<Device*>(device));
    NotifyDeviceChange();
  });
}

void OVConferenceService::SetVideoDefiniton(int definition) {
  video_definition_ = definition;
  OVDeviceManager::getInstance()->SetVideoResolutionIndex(definition);
}

void OVConferenceService::DoSoundChecked(bool checked) {
  OVRTCMediaSetting::GetInstance()->SetDsoundDevice(checked);
}
