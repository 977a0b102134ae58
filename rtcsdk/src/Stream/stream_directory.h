#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "Stream/request_queue.h"
#include "rtcsdk/media_stream.h"

namespace OVRTCMediaSdk {

/// Every pointer that a connection keeps to a stream.
///
/// A stream's destructor calls Forget(), so a stream found here stays alive while `mutex` is held. All other
/// operations and members expect the caller to hold it; no stream may be deleted meanwhile.
class StreamDirectory : public std::enable_shared_from_this<StreamDirectory> {
 public:
  struct RemoteEntry {
    OVRTCMediaStream* stream = nullptr;
    std::unique_ptr<OVRTCMediaStream> unclaimed;  ///< Owns the stream until the user is handed it.
  };

  void Forget(OVRTCMediaStream* stream);
  /// Releases `lock`, under which `stream` was found, and calls `use`. Its owner may be deleting the stream
  /// on another thread; the destructor then waits for the call.
  static void Lend(OVRTCMediaStream* stream, std::unique_lock<std::mutex> lock,
                   const std::function<void(OVRTCMediaStream*)>& use);

  void Enqueue(StreamRequest request);
  /// Both return whether the engine will ask for a negotiation that leads to an offer.
  bool Publish(OVRTCMediaStream* stream);
  bool Unpublish(OVRTCMediaStream* stream);
  OVRTCMediaStream* AddRemote(const std::string& id, std::unique_ptr<OVRTCMediaStream> stream);

  OVRTCMediaStream* Find(const std::string& id) const;
  /// The first published stream that is, or is not, a screen.
  OVRTCMediaStream* FirstLocal(bool screen) const;

  mutable std::mutex mutex;
  RequestQueue requests;
  std::map<std::string, OVRTCMediaStream*> local;
  std::map<std::string, RemoteEntry> remote;
  /// The ids that the server has removed and that were neither announced nor subscribed to since.
  std::set<std::string> departed;
};

}  // namespace OVRTCMediaSdk
