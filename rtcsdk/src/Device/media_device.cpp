/*
 * Describes a device as one line of text. A type other than the two audio ones is shown as a video
 * input.
 */
#include "rtcsdk/media_device.h"

namespace OVRTCMediaSdk {

std::string OVRTCMediaDevice::ToString() const {
  const char* kind = "VideoInputDevice";
  if (type == kMediaDeviceAudioInput) kind = "AudioInputDevice";
  if (type == kMediaDeviceAudioOutput) kind = "AudioOutputDevice";
  return "deviceName:" + name + ",deviceId:" + id + ",deviceType:" + kind;
}

}  // namespace OVRTCMediaSdk
