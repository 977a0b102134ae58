#pragma once

#include <string>

#include "rtcsdk/logger.h"
#include "testing/temp_dir.h"

namespace rtcsdk_test {

/// Sends the process's log into a private folder for as long as it lives.
class LogFolder {
 public:
  LogFolder() { logger_.SetLogPath(folder_.path().value().c_str()); }
  ~LogFolder() { logger_.StopLog(); }

  std::string Text() const { return folder_.Read("orvisa.INFO"); }
  bool Mentions(const std::string& text) const { return Text().find(text) != std::string::npos; }

 private:
  test_support::TempDir folder_;
  OVRTCMediaSdk::OVRTCLogger logger_;
};

}  // namespace rtcsdk_test
