#pragma once

#include <mutex>
#include <string>

#include "rtcsdk/export.h"

/// Random identifiers for messages and streams. Thread-safe; not meant for secrets.
class RTCSDK_API GenerateSdkUUid {
 public:
  static GenerateSdkUUid* GetInstance();

  /// `n` lower-case hexadecimal digits; empty for 0 or less.
  std::string RandomGenerateHexNumStr(int n);
  /// 36 characters, in groups of 8-4-4-4-12 digits.
  std::string GetUUid();

  static GenerateSdkUUid* instance_;
  static std::mutex mutex_;  ///< Guards `instance_`.
};
