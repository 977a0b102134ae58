#pragma once

#include <cstdint>
#include <string>

#include "rtcsdk/export.h"

namespace OVRTCMediaSdk {

enum MediaDeviceType : std::int32_t {
  kMediaDeviceCamera = 1,
  kMediaDeviceAudioOutput = 2,
  kMediaDeviceAudioInput = 3,
};

/// One device. The device manager never changes or frees a record that it has handed out.
struct RTCSDK_API OVRTCMediaDevice {
  std::string name;
  std::string id;
  MediaDeviceType type = kMediaDeviceCamera;
  std::int32_t form_factor = 10;  ///< Speakers only: 9 is a display's audio output, 10 unknown.

  /// "deviceName:N,deviceId:I,deviceType:T".
  std::string ToString() const;
};

}  // namespace OVRTCMediaSdk
