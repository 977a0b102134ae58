/*
 * Turns a JSON object of switches and tuning values into setter calls on the one media settings
 * object. Four tables by value type, plus one for screen sharing, pair a key with a member
 * function pointer, and Apply walks a table with a reader that checks and converts the JSON value.
 * Keys are handled one by one: one that is absent or unreadable makes no setter call and does not
 * stop the rest.
 */
#include "ConferenceManager/client_config.h"

#include <glog/logging.h>

#include "Utils/json_values.h"
#include "base/strings.h"
#include "rtcsdk/media_setting.h"

namespace {

using nlohmann::json;
using Setting = OVRTCMediaSetting;

template <typename Argument>
struct Key {
  const char* name;
  void (Setting::*set)(Argument);
};

// Names must match the sent keys letter for letter: an absent key is skipped without a log line,
// so a misspelt one goes unnoticed.
constexpr Key<bool> kFlags[] = {
    {"enableScreenShareBwe", &Setting::SetScreenShareBweOnorOff},
    {"audioOpusPacketLostSwitch", &Setting::SetUseOpuspacketLostSwitch},
    {"audioAec3", &Setting::SetAEC3Enable},
    {"audioWinAEC", &Setting::SetWinAECEnable},
    {"audioEnableWindowAudioWave", &Setting::SetWinUseWAVEAudio},
    {"audioSoundless", &Setting::SetSoundlessTips},
    {"enableCloseVideo", &Setting::SetEnableCloseVideo},
    {"disableAudioBWE", &Setting::SetDisableAudioBWE},
    {"enableVideoPaddingOpt", &Setting::SetEnableVideoPaddingOpt},
    {"kRTCFieldTrialEnableVideoCloseOpt", &Setting::SetEnableVideoCloseOpt},
    {"kRTCFieldTrialEnableAudioRED", &Setting::SetEnableAudioRED},
    {"kRTCFieldTrialEnableAudioNackRepackOpt", &Setting::SetEnableAudioNackRepackOpt},
    {"kRTCFieldTrialEnableAudioNackLagOpt", &Setting::SetEnableAudioNackLagOpt},
    {"kRTCFieldTrialEnableAudioNeteqDelayOpt", &Setting::SetEnableAudioNeteqDelayOpt},
    {"enablePaddingUnderSmallStreamOrVideoClose", &Setting::SetEnablePaddingUnderSmallStreamOrCloseVideo},
    {"howlingSuppression", &Setting::SetUseHowlingSuppression},
    {"kRTCFieldTrialEnableAudioNeteqFastAccelerateOpt", &Setting::SetnableAudioNeteqFastAccelerateOpt},
    {"kRTCFieldTrialEnableAudioNeteqFlushBufferOpt", &Setting::SetEnableAudioNeteqFlushBufferOpt},
    {"enableAudioDeviceRestart", &Setting::SetEnableAudioDeviceRestart},
    {"enableCameraDeviceAdapter", &Setting::SetEnableCameraDeviceAdapter},
};

constexpr Key<int> kIntegers[] = {
    {"ajbMaxPackets", &Setting::SetJBMaxBuffer},
    {"howlingDetectionCount", &Setting::SetHowlingDetectionCount},
    {"howlingMsgCount", &Setting::SetHowlingMsgCount},
    {"howlingSuppressionCount", &Setting::SetHowlingSuppressionCount},
};

// Read only together with "enableScreenShareBwe".
constexpr Key<int> kScreenShareIntegers[] = {{"screenShareBottomKbps", &Setting::SetScreenShareBottomKbps}};

constexpr Key<float> kDecimals[] = {
    {"opusPacketLostUp", &Setting::SetOpusPacketLostUp},
    {"opusPacketLostDown", &Setting::SetOpusPacketLostDown},
};

constexpr Key<const std::string&> kTexts[] = {
    {"kRTCFieldTrialEnableAudioNeteqCapacityOpt", &Setting::SetEnableAudioNeteqCapacityOpt},
};

/// Decimals travel as text; one that holds no number gives 0.
std::optional<double> DecimalText(const json& value) {
  // The text "0.25" gives 0.25, while the bare JSON number 0.25 counts as the wrong type.
  if (!value.is_string()) return std::nullopt;
  double number = 0;
  base::StringToDouble(value.get<std::string>(), &number);
  return number;
}

template <typename Argument, size_t kCount, typename Reader>
void Apply(const json& config, const Key<Argument> (&keys)[kCount], Reader read) {
  for (const auto& key : keys) {
    // Must come first, because operator[] on a const object may not be given a missing key. It is
    // also false for anything but an object, so such a config changes nothing.
    if (!config.contains(key.name)) continue;
    // Tests whether the reader gave a value, not the value itself, so the decimal text "0" still
    // reaches its setter.
    if (const auto value = read(config[key.name])) {
      (Setting::GetInstance()->*key.set)(static_cast<Argument>(*value));
    } else {
      LOG(WARNING) << "clientConfig key of the wrong type skipped: " << key.name;
    }
  }
}

}  // namespace

void ApplyClientConfig(const json& config) {
  Apply(config, kFlags, json_values::Flag);
  Apply(config, kIntegers, json_values::Integer);
  // Presence alone counts, so the integer is also read beside a flag that is false.
  if (config.contains("enableScreenShareBwe")) Apply(config, kScreenShareIntegers, json_values::Integer);
  Apply(config, kDecimals, DecimalText);
  Apply(config, kTexts, json_values::Text);
}
