#pragma once

#include "rtcsdk/media_device.h"

/// The meeting that the device manager switches over when the user or the system changes a device.
/// Each switch returns at once.
class OVDeviceSwitcher {
 public:
  using Device = OVRTCMediaSdk::OVRTCMediaDevice;

  virtual void ChangeAudioInputDevice(Device* device) = 0;
  virtual void ChangeAudioOutputDevice(Device* device) = 0;
  /// Back to the first speaker and microphone, after one was plugged or unplugged.
  virtual void ChangeAudioDeviceForPlugin() = 0;
  virtual void ChangeVideoInputDevice(Device* device) = 0;
  virtual void ChangeVideoResolute(Device* device, int width, int height) = 0;
  /// The host's choice: 0 is 720p, 1 is 1080p.
  virtual int VideoDefinition() const = 0;

 protected:
  ~OVDeviceSwitcher() = default;
};
