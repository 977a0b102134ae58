#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "rtcsdk/media_provider.h"
#include "support/log_folder.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace rtcsdk_test {

/// The real engine on synthetic devices, gathering on loopback only.
class EngineFixture : public testing::Test {
 protected:
  EngineFixture() {
    Plug(
        "camera:id=red,color=ff0000,size=320x180; camera:id=blue,color=0000ff,size=320x180; microphone; "
        "speaker; screen:size=320x180");
  }
  ~EngineFixture() override { provider.releasePeerFactory(); }

  /// Replaces the set of devices in one step.
  void Plug(const std::string& devices) {
    std::filesystem::rename(folder.Write("next", devices).value(), folder.Path("devices").value());
  }

  LogFolder log;
  test_support::TempDir folder;
  test_support::ScopedEnv devices_setting{"TAUREL_DEVICES", "@" + folder.Path("devices").value()};
  test_support::ScopedEnv ice_setting{"TAUREL_ICE", "loopback"};
  OVRTCMediaSdk::OVRTCMediaProvider& provider = *OVRTCMediaSdk::OVRTCMediaProvider::getInstance();
};

}  // namespace rtcsdk_test
