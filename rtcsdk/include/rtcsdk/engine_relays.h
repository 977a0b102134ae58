#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rtcsdk/export.h"
#include "taurel/diagnostics.h"

namespace OVRTCMediaSdk {

/// Relays the engine's media errors to a function, on an engine thread. Thread-safe.
class RTCSDK_API OVRTCCommonMediaErrorCollector : public taurel::MediaErrorCollectorObserver {
 public:
  /// The process's collector, which is never destroyed.
  static OVRTCCommonMediaErrorCollector* GetInstance();

  OVRTCCommonMediaErrorCollector();
  /// Waits for a relayed call that runs on another thread.
  ~OVRTCCommonMediaErrorCollector() override;

  /// Replaces the function, which takes the error code and its detail. Start again afterwards.
  void InitMediaErrorCollectorCallback(std::function<void(std::int32_t, std::int32_t)> function);
  /// Both do nothing before the function is installed. Stopping waits for a running call.
  void StartUpLoadMediaError();
  void StopUploadMediaError();

  /// Called by the engine.
  void OnError(std::int32_t code, std::int32_t detail) override;

 private:
  struct State;

  const std::unique_ptr<State> state_;
};

/// Relays the engine's log lines in the same way.
class RTCSDK_API OVRTCCommonMsgManger : public taurel::AccumulatedLoggingCallback {
 public:
  OVRTCCommonMsgManger();
  ~OVRTCCommonMsgManger() override;

  /// `setting` is the lowest taurel::LogSeverity to relay.
  void InitWebRTCCallback(std::function<void(const std::string&)> function, int setting);
  void StartUpLoadWebRTCLog();
  void StopUploadWebRTCLog();

  /// Called by the engine.
  void OnLog(const std::string& text) override;

 private:
  struct State;

  const std::unique_ptr<State> state_;
};

}  // namespace OVRTCMediaSdk
