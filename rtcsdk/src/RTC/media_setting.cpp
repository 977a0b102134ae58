/*
 * Provides the shared settings object, created on first use and not deleted here, and guards a
 * string option with a mutex.
 */
#include "rtcsdk/media_setting.h"

OVRTCMediaSetting* OVRTCMediaSetting::GetInstance() {
  static auto* const instance = new OVRTCMediaSetting;
  return instance;
}

void OVRTCMediaSetting::SetEnableAudioNeteqCapacityOpt(const std::string& value) {
  const std::lock_guard lock(capacity_mutex_);
  neteq_capacity_ = value;
}

std::string OVRTCMediaSetting::GetEnableAudioNeteqCapacityOpt() const {
  const std::lock_guard lock(capacity_mutex_);
  return neteq_capacity_;
}
