#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rtcsdk/export.h"
#include "rtcsdk/guarded_slot.h"
#include "taurel/diagnostics.h"

namespace OVRTCMediaSdk {

/// Relays the engine's media errors to a function, on an engine thread. Thread-safe.
class RTCSDK_API OVRTCCommonMediaErrorCollector : public taurel::MediaErrorCollectorObserver {
 public:
  static OVRTCCommonMediaErrorCollector* GetInstance();

  /// Replaces the function, which takes the error code and its detail. Start again afterwards.
  void InitMediaErrorCollectorCallback(std::function<void(std::int32_t, std::int32_t)> function);
  /// Both do nothing before the function is installed. Stopping waits for a running call.
  void StartUpLoadMediaError();
  void StopUploadMediaError();

  void OnError(std::int32_t code, std::int32_t detail) override;

 private:
  GuardedSlot<std::function<void(std::int32_t, std::int32_t)>> function_;
  GuardedSlot<std::shared_ptr<taurel::MediaErrorCollectorInterface>> source_;
};

/// Relays the engine's log lines in the same way.
class RTCSDK_API OVRTCCommonMsgManger : public taurel::AccumulatedLoggingCallback {
 public:
  /// `setting` is the lowest taurel::LogSeverity to relay.
  void InitWebRTCCallback(std::function<void(const std::string&)> function, int setting);
  void StartUpLoadWebRTCLog();
  void StopUploadWebRTCLog();

  void OnLog(const std::string& text) override;

 private:
  std::atomic<int> setting_{0};
  GuardedSlot<std::function<void(const std::string&)>> function_;
  GuardedSlot<std::shared_ptr<taurel::AccumulatedLoggingInterface>> source_;
};

}  // namespace OVRTCMediaSdk
