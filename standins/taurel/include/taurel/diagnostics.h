#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "taurel/export.h"

namespace taurel {

enum MediaError : std::int32_t {
  kErrorEngineMissing = 1,  ///< The media framework or one of its elements is not installed.
  kErrorBadSetting = 2,
  kErrorCamera = 3,
  kErrorMicrophone = 4,
  kErrorSpeaker = 5,
  kErrorCodec = 6,
  kErrorTransport = 7,
};

class MediaErrorCollectorObserver {
 public:
  virtual ~MediaErrorCollectorObserver() = default;
  /// `code` is a MediaError, `detail` the failing component's own number. Runs on the callback thread.
  virtual void OnError(std::int32_t code, std::int32_t detail) = 0;
};

/// Relays the media errors of the whole process. Stopping and deleting wait for a running call.
class TAUREL_API MediaErrorCollectorInterface {
 public:
  static std::unique_ptr<MediaErrorCollectorInterface> Create();
  virtual ~MediaErrorCollectorInterface() = default;

  virtual void RegisterObserver(MediaErrorCollectorObserver* observer) = 0;
  virtual void Stop() = 0;
};

enum LogSeverity : int { kLogInfo = 0, kLogWarning = 1, kLogError = 2 };

class AccumulatedLoggingCallback {
 public:
  virtual ~AccumulatedLoggingCallback() = default;
  /// Runs on the callback thread.
  virtual void OnLog(const std::string& text) = 0;
};

/// Relays the engine's log lines. Stopping and deleting wait for a running call.
class TAUREL_API AccumulatedLoggingInterface {
 public:
  static std::unique_ptr<AccumulatedLoggingInterface> Create();
  virtual ~AccumulatedLoggingInterface() = default;

  /// `min_severity` is the lowest LogSeverity to relay.
  virtual void RegisterCallback(AccumulatedLoggingCallback* callback, int min_severity) = 0;
  virtual void Stop() = 0;
};

}  // namespace taurel
