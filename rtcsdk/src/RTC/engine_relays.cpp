/*
 * Relays media errors and log text from engine sources to functions supplied by the application.
 * For each relay, the Init method stores the function and creates the source, the StartUpLoad
 * method registers the relay with that source, and the source then calls OnError() or OnLog(),
 * which pass the data on. Init has to come first, since nothing else creates a source. The slots
 * guard function and source against being replaced while in use.
 */
#include "rtcsdk/engine_relays.h"

#include <atomic>

#include "rtcsdk/guarded_slot.h"

namespace OVRTCMediaSdk {

struct OVRTCCommonMediaErrorCollector::State {
  GuardedSlot<std::function<void(std::int32_t, std::int32_t)>> function;
  GuardedSlot<std::shared_ptr<taurel::MediaErrorCollectorInterface>> source;
};

struct OVRTCCommonMsgManger::State {
  // Kept from InitWebRTCCallback() until StartUpLoadWebRTCLog() hands it to the source.
  std::atomic<int> setting{0};
  GuardedSlot<std::function<void(const std::string&)>> function;
  GuardedSlot<std::shared_ptr<taurel::AccumulatedLoggingInterface>> source;
};

OVRTCCommonMediaErrorCollector::OVRTCCommonMediaErrorCollector() : state_(std::make_unique<State>()) {}

OVRTCCommonMediaErrorCollector::~OVRTCCommonMediaErrorCollector() = default;

OVRTCCommonMediaErrorCollector* OVRTCCommonMediaErrorCollector::GetInstance() {
  // Never destroyed, so the pointer that the source gets at registration does not dangle.
  static auto* const instance = new OVRTCCommonMediaErrorCollector;
  return instance;
}

void OVRTCCommonMediaErrorCollector::InitMediaErrorCollectorCallback(
    std::function<void(std::int32_t, std::int32_t)> function) {
  state_->function.Exchange(std::move(function));
  // Comes after the function is stored, so a new source never finds the function of an earlier
  // call. A repeated call drops this object's hold on the old source, and the new one has to be
  // registered again.
  state_->source.Exchange(taurel::MediaErrorCollectorInterface::Create());
}

void OVRTCCommonMediaErrorCollector::StartUpLoadMediaError() {
  state_->source.Use([this](const auto& source) { source->RegisterObserver(this); });
}

void OVRTCCommonMediaErrorCollector::StopUploadMediaError() {
  state_->source.Use([](const auto& source) { source->Stop(); });
}

void OVRTCCommonMediaErrorCollector::OnError(std::int32_t code, std::int32_t detail) {
  state_->function.Use([=](const auto& function) { function(code, detail); });
}

OVRTCCommonMsgManger::OVRTCCommonMsgManger() : state_(std::make_unique<State>()) {}

OVRTCCommonMsgManger::~OVRTCCommonMsgManger() = default;

void OVRTCCommonMsgManger::InitWebRTCCallback(std::function<void(const std::string&)> function, int setting) {
  state_->function.Exchange(std::move(function));
  state_->setting = setting;
  // Stored last, so whoever finds the new source also finds the new function and setting.
  state_->source.Exchange(taurel::AccumulatedLoggingInterface::Create());
}

void OVRTCCommonMsgManger::StartUpLoadWebRTCLog() {
  // The source gets a plain pointer to this object, which must therefore outlive the registration.
  state_->source.Use([this](const auto& source) { source->RegisterCallback(this, state_->setting); });
}

void OVRTCCommonMsgManger::StopUploadWebRTCLog() {
  state_->source.Use([](const auto& source) { source->Stop(); });
}

void OVRTCCommonMsgManger::OnLog(const std::string& text) {
  state_->function.Use([&](const auto& function) { function(text); });
}

}  // namespace OVRTCMediaSdk
