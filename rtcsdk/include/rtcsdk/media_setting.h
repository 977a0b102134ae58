#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "rtcsdk/export.h"

/// The process's media tuning values, stored unchecked. Thread-safe.
///
/// The four "MS" values are read at each SDP rewrite or screen share; the others when the engine factory is
/// made, so set them first. The odd spellings are the interface's.
class RTCSDK_API OVRTCMediaSetting {
 public:
  static OVRTCMediaSetting* GetInstance();

  void SetDefaultsForBitrateIgnoreBwe(bool value) { bitrate_ignore_bwe_ = value; }
  bool GetBitrateIgnoreBwe() const { return bitrate_ignore_bwe_; }
  void SetUseHowlingSuppression(bool value) { howling_suppression_ = value; }
  bool GetUseHowlingSuupression() const { return howling_suppression_; }
  void SetUseOpuspacketLostSwitch(bool value) { opus_packet_loss_switch_ = value; }
  bool GetUseOpuspacketLostSwitch() const { return opus_packet_loss_switch_; }
  void SetOpusPacketLostUp(float value) { opus_packet_loss_up_ = value; }
  float GetOpusPacketLostUp() const { return opus_packet_loss_up_; }
  void SetOpusPacketLostDown(float value) { opus_packet_loss_down_ = value; }
  float GetOpusPacketLostDown() const { return opus_packet_loss_down_; }
  void SetScreenShareBweOnorOff(bool value) { screen_share_bwe_ = value; }
  bool GetScreenShareBweOnorOff() const { return screen_share_bwe_; }
  void SetScreenShareBottomKbps(int value) { screen_share_bottom_kbps_ = value; }
  int GetScreenShareBottomKbps() const { return screen_share_bottom_kbps_; }
  void SetAEC3Enable(bool value) { aec3_ = value; }
  bool GetAEC3Enable() const { return aec3_; }
  void SetWinAECEnable(bool value) { win_aec_ = value; }
  bool GetWinAECEnable() const { return win_aec_; }
  void SetWinUseWAVEAudio(bool value) { win_wave_audio_ = value; }
  bool GetWinUseWAVEAudio() const { return win_wave_audio_; }
  void SetJBMaxBuffer(int value) { jitter_buffer_max_ = value; }
  int GetJBMaxBuffer() const { return jitter_buffer_max_; }
  void SetSoundlessTips(bool value) { soundless_tips_ = value; }
  bool GetSoundlessTips() const { return soundless_tips_; }
  void SetkMSPaceMultiplier(int value) { pace_multiplier_ = value; }
  int GetkMSPaceMultiplier() const { return pace_multiplier_; }
  void SetMSDisableAvSync(bool value) { disable_av_sync_ = value; }
  bool GetMSDisableAvSync() const { return disable_av_sync_; }
  void SetMSFps(int value) { screen_fps_ = value; }
  int GetMSFps() const { return screen_fps_; }
  void SetMSPrefersLateDecoding(bool value) { prefers_late_decoding_ = value; }
  bool GetMSPrefersLateDecoding() const { return prefers_late_decoding_; }
  void SetEnableCloseVideo(bool value) { close_video_ = value; }
  bool GetIsEnableCloseVideo() const { return close_video_; }
  void SetHowlingDetectionCount(int value) { howling_detection_count_ = value; }
  int GetHowlingDetectionCount() const { return howling_detection_count_; }
  void SetHowlingMsgCount(int value) { howling_message_count_ = value; }
  int GetHowlingMsgCount() const { return howling_message_count_; }
  void SetHowlingSuppressionCount(int value) { howling_suppression_count_ = value; }
  int GetHowlingSuppressionCount() const { return howling_suppression_count_; }
  void SetDisableAudioBWE(bool value) { disable_audio_bwe_ = value; }
  bool GetDisableAudioBWE() const { return disable_audio_bwe_; }
  void SetEnableVideoPaddingOpt(bool value) { video_padding_opt_ = value; }
  bool GetEnableVideoPaddingOpt() const { return video_padding_opt_; }
  void SetEnableVideoCloseOpt(bool value) { video_close_opt_ = value; }
  bool GetEnableVideoCloseOpt() const { return video_close_opt_; }
  void SetEnableAudioRED(bool value) { audio_red_ = value; }
  bool GetEnableAudioRED() const { return audio_red_; }
  void SetEnableAudioNackRepackOpt(bool value) { nack_repack_opt_ = value; }
  bool GetEnableAudioNackRepackOpt() const { return nack_repack_opt_; }
  void SetEnableAudioNackLagOpt(bool value) { nack_lag_opt_ = value; }
  bool GetEnableAudioNackLagOpt() const { return nack_lag_opt_; }
  void SetEnableAudioNeteqDelayOpt(bool value) { neteq_delay_opt_ = value; }
  bool GetEnableAudioNeteqDelayOpt() const { return neteq_delay_opt_; }
  void SetEnablePaddingUnderSmallStreamOrCloseVideo(bool value) { padding_under_small_stream_ = value; }
  bool GetEnablePaddingUnderSmallStreamOrCloseVideo() const { return padding_under_small_stream_; }
  void SetDsoundDevice(bool value) { dsound_device_ = value; }
  bool GetDsoundDevice() const { return dsound_device_; }
  void SetEnableAudioDeviceRestart(bool value) { audio_device_restart_ = value; }
  bool GetEnableAudioDeviceRestart() const { return audio_device_restart_; }
  void SetEnableCameraDeviceAdapter(bool value) { camera_device_adapter_ = value; }
  bool GetEnableCameraDeviceAdapter() const { return camera_device_adapter_; }
  void SetnableAudioNeteqFastAccelerateOpt(bool value) { neteq_fast_accelerate_opt_ = value; }
  bool GetnableAudioNeteqFastAccelerateOpt() const { return neteq_fast_accelerate_opt_; }
  void SetEnableAudioNeteqFlushBufferOpt(bool value) { neteq_flush_buffer_opt_ = value; }
  bool GetEnableAudioNeteqFlushBufferOpt() const { return neteq_flush_buffer_opt_; }
  void SetEnableAudioNeteqCapacityOpt(const std::string& value);
  std::string GetEnableAudioNeteqCapacityOpt() const;

 private:
  std::atomic<bool> bitrate_ignore_bwe_{false};
  std::atomic<bool> howling_suppression_{false};
  std::atomic<bool> opus_packet_loss_switch_{false};
  std::atomic<float> opus_packet_loss_up_{0.25f};
  std::atomic<float> opus_packet_loss_down_{0.0f};
  std::atomic<bool> screen_share_bwe_{false};
  std::atomic<int> screen_share_bottom_kbps_{0};
  std::atomic<bool> aec3_{false};
  std::atomic<bool> win_aec_{false};
  std::atomic<bool> win_wave_audio_{true};
  std::atomic<int> jitter_buffer_max_{200};
  std::atomic<bool> soundless_tips_{false};
  std::atomic<int> pace_multiplier_{-1};
  std::atomic<bool> disable_av_sync_{false};
  std::atomic<int> screen_fps_{12};
  std::atomic<bool> prefers_late_decoding_{true};
  std::atomic<bool> close_video_{false};
  std::atomic<int> howling_detection_count_{24000};
  std::atomic<int> howling_message_count_{10};
  std::atomic<int> howling_suppression_count_{1500};
  std::atomic<bool> disable_audio_bwe_{true};
  std::atomic<bool> video_padding_opt_{true};
  std::atomic<bool> video_close_opt_{false};
  std::atomic<bool> audio_red_{false};
  std::atomic<bool> nack_repack_opt_{false};
  std::atomic<bool> nack_lag_opt_{false};
  std::atomic<bool> neteq_delay_opt_{false};
  std::atomic<bool> padding_under_small_stream_{false};
  std::atomic<bool> dsound_device_{true};
  std::atomic<bool> audio_device_restart_{true};
  std::atomic<bool> camera_device_adapter_{true};
  std::atomic<bool> neteq_fast_accelerate_opt_{false};
  std::atomic<bool> neteq_flush_buffer_opt_{false};
  mutable std::mutex capacity_mutex_;
  std::string neteq_capacity_;
};
