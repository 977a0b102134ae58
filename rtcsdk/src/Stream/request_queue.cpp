/*
 * Holds requests in the order of arrival and picks the next by kind, without ever swapping two
 * requests for one id.
 */
#include "Stream/request_queue.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace OVRTCMediaSdk {

bool RequestQueue::HasRequestFor(const std::string& stream_id) const {
  return std::any_of(requests_.begin(), requests_.end(),
                     [&](const StreamRequest& request) { return request.stream_id == stream_id; });
}

std::optional<StreamRequest> RequestQueue::TakeNext(bool subscriptions_allowed) {
  std::set<std::string_view> earlier_ids;
  auto best = requests_.end();
  for (auto request = requests_.begin(); request != requests_.end(); ++request) {
    if (request->is_subscription() && !subscriptions_allowed) continue;
    // From "subscribe a, unpublish b, publish b" the unpublish is taken: the publish must wait
    // behind it, and it outranks the subscription. Subscriptions that are not allowed were skipped
    // above, so they hold nothing back. Among equals the oldest wins.
    const bool first_for_its_id = earlier_ids.insert(request->stream_id).second;
    if (first_for_its_id && (best == requests_.end() || request->kind < best->kind)) best = request;
  }
  if (best == requests_.end()) return std::nullopt;
  StreamRequest next = std::move(*best);
  requests_.erase(best);
  return next;
}

std::vector<StreamRequest> RequestQueue::TakeAllOf(const OVRTCMediaStream* stream) {
  // Stable, so the requests taken and those left both keep their order.
  const auto first =
      std::stable_partition(requests_.begin(), requests_.end(),
                            [stream](const StreamRequest& request) { return request.stream != stream; });
  std::vector<StreamRequest> taken(first, requests_.end());
  requests_.erase(first, requests_.end());
  return taken;
}

}  // namespace OVRTCMediaSdk
