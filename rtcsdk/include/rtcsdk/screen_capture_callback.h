#pragma once

#include <vector>

#include "taurel/types.h"

namespace OVRTCMediaSdk {

/// For a chooser of windows to share. The SDK never calls it.
class OVRTCScreenCaptureCallback {
 public:
  virtual void OnWindowsListCallback(std::vector<taurel::WindowInfo>* windows) = 0;
  virtual void OnWindowsNotExist() = 0;

 protected:
  ~OVRTCScreenCaptureCallback() = default;
};

}  // namespace OVRTCMediaSdk
