#pragma once

#include <map>
#include <string>
#include <string_view>

#include "rtcsdk/export.h"

/// Adds the entries of `folder` whose name contains "orvisa", keyed by their modification second.
RTCSDK_API void GetAllFiles(std::string folder, std::map<long, std::string>& files);
/// The entry's own modification time in seconds (links are not followed), or -1.
RTCSDK_API long FileLastModify(const std::string path);

namespace OVRTCMediaSdk {

/// Starts the process's glog output in a folder. Thread-safe.
class RTCSDK_API OVRTCLogger {
 public:
  static OVRTCLogger* getInstance();

  /// Creates the folder and its parents, prunes it to the 10 newest logs when it holds more than 20, and logs
  /// there from now on; a relative folder is taken from the working directory at this call. Does nothing
  /// while glog runs, whoever started it, so a second call counts only after StopLog.
  void SetLogPath(const char* path);
  /// Shuts glog down if this object started it.
  void StopLog();

 private:
  bool started_ = false;
};

/// A JSON or SDP text made fit for a log line: "token" and "sdp" members and ICE passwords become "***".
RTCSDK_API std::string MaskSecrets(std::string_view text);

}  // namespace OVRTCMediaSdk
