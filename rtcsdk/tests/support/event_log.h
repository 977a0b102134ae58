#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "rtcsdk/connection_events.h"
#include "rtcsdk/media_stream.h"
#include "support/recorder.h"

namespace rtcsdk_test {

/// Keeps a connection's events as texts, and the streams that they hand over.
class EventLog : public OVRTCMediaSdk::OVRTCMediaConnectionEventCallback {
 public:
  using Code = OVRTCMediaSdk::ZarvRTCConnectionEvent;

  void OnConnectState(Code event, void* data) override;
  void GetMediaSessionId(const std::string& /*session_id*/) override {}

  std::vector<std::string> Of(Code event) const;
  /// The events of one kind, once there are `count` or patience has run out.
  std::vector<std::string> Await(Code event, std::size_t count = 1) const;
  /// The stream last handed over under that id, or null.
  OVRTCMediaSdk::OVRTCMediaStream* Stream(const std::string& id) const;
  void DeleteStreams() { streams_.Clear(); }

  /// Runs inside each event, before it is recorded. Set it before connecting.
  std::function<void(Code event, const std::string& text)> reaction;

 private:
  Recorder<std::pair<Code, std::string>> events_;
  Recorder<std::shared_ptr<OVRTCMediaSdk::OVRTCMediaStream>> streams_;
};

}  // namespace rtcsdk_test
