#include "rtcsdk/engine_relays.h"

namespace OVRTCMediaSdk {

OVRTCCommonMediaErrorCollector* OVRTCCommonMediaErrorCollector::GetInstance() {
  static auto* const instance = new OVRTCCommonMediaErrorCollector;
  return instance;
}

void OVRTCCommonMediaErrorCollector::InitMediaErrorCollectorCallback(
    std::function<void(std::int32_t, std::int32_t)> function) {
  function_.Exchange(std::move(function));
  source_.Exchange(taurel::MediaErrorCollectorInterface::Create());
}

void OVRTCCommonMediaErrorCollector::StartUpLoadMediaError() {
  source_.Use([this](const auto& source) { source->RegisterObserver(this); });
}

void OVRTCCommonMediaErrorCollector::StopUploadMediaError() {
  source_.Use([](const auto& source) { source->Stop(); });
}

void OVRTCCommonMediaErrorCollector::OnError(std::int32_t code, std::int32_t detail) {
  function_.Use([=](const auto& function) { function(code, detail); });
}

void OVRTCCommonMsgManger::InitWebRTCCallback(std::function<void(const std::string&)> function, int setting) {
  function_.Exchange(std::move(function));
  setting_ = setting;
  source_.Exchange(taurel::AccumulatedLoggingInterface::Create());
}

void OVRTCCommonMsgManger::StartUpLoadWebRTCLog() {
  source_.Use([this](const auto& source) { source->RegisterCallback(this, setting_); });
}

void OVRTCCommonMsgManger::StopUploadWebRTCLog() {
  source_.Use([](const auto& source) { source->Stop(); });
}

void OVRTCCommonMsgManger::OnLog(const std::string& text) {
  function_.Use([&](const auto& function) { function(text); });
}

}  // namespace OVRTCMediaSdk
