#pragma once

#include <mutex>
#include <string>

#include "DeviceManager/device_switcher.h"
#include "rtcsdk/media_device.h"

/// The process's current microphone, speaker and camera. The device records belong to the RTC
/// SDK's device manager, which never frees one. Thread-safe; outside a meeting a change only
/// updates the current devices and the stored choices.
class OVDeviceManager {
 public:
  using Device = OVRTCMediaSdk::OVRTCMediaDevice;

  static OVDeviceManager* getInstance();

  /// Chooses the devices and from now on follows plugging and unplugging on behalf of `service`.
  void InitWithConferenceManager(OVDeviceSwitcher* service);
  /// Once this has returned, `service` is not called any more.
  void DetachConferenceManager(const OVDeviceSwitcher* service);
  /// The first microphone and speaker, and the stored camera or else the first.
  void InitCurrentDevice();

  /// Null when there is none.
  Device* GetCurrentAudioInput() const;
  Device* GetCurrentAudioOutput() const;
  Device* GetCurrentVideoInput() const;
  /// Positions in the RTC SDK's lists; 0 for a device that is not listed.
  int GetCurrentAudioInputIndex() const;
  int GetCurrentAudioOutputIndex() const;
  int GetCurrentVideoInputIndex() const;
  Device* GetDeviceByAndType(const std::string& id, OVRTCMediaSdk::MediaDeviceType type) const;

  /// These store the choice and switch the running meeting over.
  void SetCurrentAudioInputDevId(Device* device);
  void SetCurrentAudioOutputDevId(Device* device);
  void SetCurrentVideoDevId(Device* device);
  /// Returns to the first speaker and the first microphone.
  void SetCurrentAudioDeviceForPlugin();

  /// 0 is 1280 x 720 and 1 is 1920 x 1080.
  int GetCurrentVideoResolutionIndex() const;
  void SetVideoResolutionIndex(int index);

  /// Plays a WAV file on the speaker and returns the engine's result.
  bool StartPlayFile(const std::string& path);

  static void OVRTCMediaDeviceChangeEvent(bool added, Device* device);

 private:
  struct Role;
  static const Role kMicrophone;
  static const Role kSpeaker;
  static const Role kCamera;

  OVDeviceManager() = default;

  Device* Current(const Role& role) const;
  int IndexOfCurrent(const Role& role) const;
  void Switch(const Role& role, Device* device);
  void ReturnToFirst(const Role& role);
  void ApplyVideoDefinition();

  // Guards every field. The service is called under it only for operations that queue and return.
  mutable std::mutex mutex_;
  OVDeviceSwitcher* service_ = nullptr;
  Device* audio_input_ = nullptr;
  Device* audio_output_ = nullptr;
  Device* video_input_ = nullptr;
  int video_resolution_index_ = 0;
};
