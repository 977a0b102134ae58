/*
 * Translates the application's settings into the two forms the engine takes: one string of field
 * trials and a set of numbered variables. TuneEngine() is the entry point and builds the string
 * with FieldTrials() before setting the variables one by one. The provider runs it before it
 * creates a peer factory.
 */
#include "RTC/engine_tuning.h"

#include <glog/logging.h>

#include <string>

#include "rtcsdk/media_setting.h"
#include "taurel/peer_connection_factory.h"

namespace OVRTCMediaSdk {
namespace {

using Engine = taurel::PeerConnectionFactoryInterface;

// The numbers are the ids by which the engine knows its variables, so they are fixed and must not
// be renumbered or closed up.
enum EngineVariable {
  kOpusPacketLoss = 7,
  kJitterBufferMax = 8,
  kScreenShareBottomKbps = 9,
  kHowlingDetectionCount = 14,
  kHowlingMessageCount = 15,
  kHowlingSuppressionCount = 16,
};

std::string FieldTrials(const OVRTCMediaSetting& setting) {
  struct Trial {
    const char* name;
    bool listed;
    // Applies to each entry below that gives no value of its own.
    std::string value = "Enabled";
  };
  const std::string capacity = setting.GetEnableAudioNeteqCapacityOpt();
  // An entry appears in the string only if its second field is true; a trial that is off is left
  // out rather than listed as disabled. Two are always listed. The close-or-open trial is named
  // for the disabled state, so its setting is negated, and the capacity trial is listed only when
  // its text is not empty, with that text as its value.
  const Trial trials[] = {
      {"WebRTC-Audio-SendSideBwe", true},
      {"WebRTC-Audio-ABWENoTWCC", true},
      {"WinAEC", setting.GetWinAECEnable()},
      {"AEC3", setting.GetAEC3Enable()},
      {"Orvisa-BWE-AllocatorIgnoreBWE", setting.GetBitrateIgnoreBwe()},
      {"HowlingSuppression", setting.GetUseHowlingSuupression()},
      {"Orvisa-ScreenShareBwe", setting.GetScreenShareBweOnorOff()},
      {"WindowsAudioWave", setting.GetWinUseWAVEAudio()},
      {"Orvisa-DisableCloseOrOpenVideoDueToBw", !setting.GetIsEnableCloseVideo()},
      {"Orvisa-Audio-BWE-Disable", setting.GetDisableAudioBWE()},
      {"Orvisa-Video-Padding-Opt-Enable", setting.GetEnableVideoPaddingOpt()},
      {"Orvisa-Video-Close-Opt-Enable", setting.GetEnableVideoCloseOpt()},
      {"Orvisa-Audio-RED-Enable", setting.GetEnableAudioRED()},
      {"Orvisa-Audio-Nack-Repack-Opt-Enable", setting.GetEnableAudioNackRepackOpt()},
      {"Orvisa-Audio-Nack-Lag-Opt-Enable", setting.GetEnableAudioNackLagOpt()},
      {"Orvisa-Audio-Neteq-Delay-Opt-Enable", setting.GetEnableAudioNeteqDelayOpt()},
      {"Orvisa-Audio-DsoundDevice-Enable", setting.GetDsoundDevice()},
      {"Orvisa-Audio-Neteq-Capacity-Opt-Enable", !capacity.empty(), capacity},
      {"Orvisa-Audio-Neteq-Fast-Accelerate-Opt-Enable", setting.GetnableAudioNeteqFastAccelerateOpt()},
      {"Orvisa-Audio-Neteq-FlushBuffer-FIFO-Enable", setting.GetEnableAudioNeteqFlushBufferOpt()},
      {"Orvisa-Camera-Adapter", setting.GetEnableCameraDeviceAdapter()},
  };

  std::string text;
  for (const Trial& trial : trials) {
    // Each trial adds "name/value/", with the closing slash also after the last one. With "AEC3"
    // on and a capacity of "200", the string contains "AEC3/Enabled/" and
    // "Orvisa-Audio-Neteq-Capacity-Opt-Enable/200/".
    if (trial.listed) text.append(trial.name).append("/").append(trial.value).append("/");
  }
  return text;
}

}  // namespace

void TuneEngine(const OVRTCMediaSetting& setting) {
  const std::string trials = FieldTrials(setting);
  LOG(INFO) << "rtc config,fieldtrail:" << trials;
  Engine::SetFieldTrails(trials.c_str());

  // The switch chooses which of two loss settings is sent; the variable is set either way.
  Engine::SetConfigFloatVar(kOpusPacketLoss, setting.GetUseOpuspacketLostSwitch()
                                                 ? setting.GetOpusPacketLostUp()
                                                 : setting.GetOpusPacketLostDown());
  Engine::SetConfigIntVar(kJitterBufferMax, setting.GetJBMaxBuffer());
  // With screen-share bandwidth estimation off, the variable is not touched and keeps whatever
  // value it had, including one from an earlier call.
  if (setting.GetScreenShareBweOnorOff()) {
    Engine::SetConfigIntVar(kScreenShareBottomKbps, setting.GetScreenShareBottomKbps());
  }
  Engine::SetConfigIntVar(kHowlingDetectionCount, setting.GetHowlingDetectionCount());
  Engine::SetConfigIntVar(kHowlingMessageCount, setting.GetHowlingMsgCount());
  Engine::SetConfigIntVar(kHowlingSuppressionCount, setting.GetHowlingSuppressionCount());
}

}  // namespace OVRTCMediaSdk
