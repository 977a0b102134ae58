#pragma once

class OVRTCMediaSetting;

namespace OVRTCMediaSdk {

/// Hands the settings to the engine as its field trials and configuration variables.
void TuneEngine(const OVRTCMediaSetting& setting);

}  // namespace OVRTCMediaSdk
