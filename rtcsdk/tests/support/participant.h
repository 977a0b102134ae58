#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "rtcsdk/media_connection.h"
#include "support/event_log.h"
#include "support/picture_view.h"

namespace rtcsdk_test {

/// A member of a meeting, built from the SDK's public headers alone: it publishes its devices and watches
/// every stream that is announced. A process has room for one.
class Participant {
 public:
  struct Options {
    std::string url;
    std::string id;
    bool video = true;
    bool rgba = true;
    nlohmann::json ice_servers = nullptr;
    std::function<void(EventLog::Code)> on_event = nullptr;
  };

  explicit Participant(Options options);
  ~Participant();

  void Share();
  void StopSharing();
  /// Says goodbye and deletes the connection.
  void Leave();
  /// The picture of a stream, whether or not it has arrived yet.
  PictureView& ViewOf(const std::string& stream_id);

 private:
  void React(EventLog::Code event, const std::string& text);

  const Options options_;
  std::mutex views_mutex_;
  std::map<std::string, PictureView> views_;
  std::unique_ptr<OVRTCMediaSdk::OVRTCMediaStream> screen_;

 public:
  OVRTCMediaSdk::OVRTCMediaStream camera;
  EventLog events;
  /// Null after Leave().
  OVRTCMediaSdk::OVRTCMediaConnection* connection = nullptr;
};

}  // namespace rtcsdk_test
