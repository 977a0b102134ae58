#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "rtcsdk/media_transport.h"
#include "support/recorder.h"

namespace rtcsdk_test {

using Json = nlohmann::json;

/// Lets the test's thread play the server.
class FakeTransport : public OVRTCMediaSdk::OVRTCMediaTransport {
 public:
  void Send(std::string message, const char* /*tag*/) override {
    if (state_ == OVRTCMediaSdk::kTransportRegistered) sent.Add(Json::parse(message));
  }
  void Connection() override { ++connection_attempts; }
  void DisConnection() override {}
  void RegisterAfterOpen(const Json& reg_info) override { registrations.Add(reg_info); }

  void Report(OVRTCMediaSdk::OVRTCMediaTransportState state) {
    state_ = state;
    media_callback_.Use([=](auto* receiver) { receiver->OnConnectState(this, state); });
  }

  void Deliver(const Json& message) {
    media_callback_.Use([&](auto* receiver) { receiver->OnReceiveMediaMessage(message); });
  }

  void OpenAndRegister() {
    Report(OVRTCMediaSdk::kTransportOpened);
    Respond({{"topic", "ws_meeting"}, {"requestId", "r"}, {"messageType", "register"}},
            {{"sid", "session-1"}});
    Report(OVRTCMediaSdk::kTransportRegistered);
  }

  void Respond(Json request, const Json& body = Json::object(), int code = 200) {
    request.update({{"response", true}, {"responseCode", code}, {"body", body}});
    Deliver(request);
  }

  void Request(const std::string& type, const Json& body) {
    Deliver({{"topic", "media"}, {"messageType", type}, {"requestId", "from-server"}, {"body", body}});
  }

  Recorder<Json> sent;
  Recorder<Json> registrations;
  std::atomic<int> connection_attempts{0};
};

}  // namespace rtcsdk_test
