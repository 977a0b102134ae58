#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace OVRTCMediaSdk {

class OVRTCMediaStream;

struct StreamRequest {
  /// In the order of precedence.
  enum Kind { kPublish, kUnpublish, kSubscribe, kUnsubscribe };

  bool is_subscription() const { return kind == kSubscribe || kind == kUnsubscribe; }

  Kind kind;
  std::string stream_id;
  OVRTCMediaStream* stream = nullptr;  ///< Null for subscriptions.
};

/// The requests that wait for a negotiation to end. Not thread-safe.
class RequestQueue {
 public:
  void Add(StreamRequest request) { requests_.push_back(std::move(request)); }
  bool HasRequestFor(const std::string& stream_id) const;
  /// The oldest request of the most urgent kind that would not overtake another for the same id.
  std::optional<StreamRequest> TakeNext(bool subscriptions_allowed);
  std::vector<StreamRequest> TakeAllOf(const OVRTCMediaStream* stream);

 private:
  std::deque<StreamRequest> requests_;
};

}  // namespace OVRTCMediaSdk
