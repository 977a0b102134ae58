/*
 * Turns publish and subscribe calls into negotiations, one at a time. A request runs at once if
 * the signalling state is stable and nothing queued concerns the same stream; otherwise it waits
 * in the directory's queue. ReplayRequests continues the queue when the state is stable again or a
 * local offer has failed. The directory's mutex is held from the check to the run, so two calls
 * cannot both start on the same stable state.
 */
#include <glog/logging.h>

#include <algorithm>

#include "Connection/connection_state.h"

namespace OVRTCMediaSdk {

void OVRTCMediaConnection::publishStream(OVRTCMediaStream* stream) {
  if (!stream) return;
  // Does nothing when a peer connection exists; otherwise it makes up for one that is not there
  // yet.
  createPeerConnection(state_->ice_services);
  if (!Provider().getCurrentAvengine()) {
    LOG(ERROR) << "publishStream without a peer connection";
    return;
  }
  const std::lock_guard lock(state_->streams->mutex);
  state_->Submit({StreamRequest::kPublish, stream->getStreamId(), stream});
}

void OVRTCMediaConnection::unPublishStream(OVRTCMediaStream* stream) {
  if (!stream) return;
  if (!Provider().getCurrentAvengine()) {
    LOG(ERROR) << "unPublishStream without a peer connection";
    return;
  }
  const std::lock_guard lock(state_->streams->mutex);
  state_->Submit({StreamRequest::kUnpublish, stream->getStreamId(), stream});
}

void OVRTCMediaConnection::subscribeStream(std::vector<std::string> stream_ids) {
  LOG(INFO) << "subscribeStream";
  const std::lock_guard lock(state_->streams->mutex);
  // An id that is asked for again no longer counts as departed, whether the request runs now or
  // waits.
  for (const std::string& id : stream_ids) state_->streams->departed.erase(id);
  const auto is_ready = [this](const std::string& id) {
    return state_->IsReadyFor({StreamRequest::kSubscribe, id});
  };
  // The ids go out together in one negotiation or are all queued singly: if "a" has a request
  // waiting, "b" is queued as well. An empty list passes all_of, hence the extra check below.
  if (!std::all_of(stream_ids.begin(), stream_ids.end(), is_ready)) {
    for (std::string& id : stream_ids) state_->streams->Enqueue({StreamRequest::kSubscribe, std::move(id)});
  } else if (!stream_ids.empty()) {
    state_->Subscribe(std::move(stream_ids));
  }
}

void OVRTCMediaConnection::unsubscribeStream(const std::string& stream_id) {
  LOG(INFO) << "unsubscribeStream";
  const std::lock_guard lock(state_->streams->mutex);
  state_->Submit({StreamRequest::kUnsubscribe, stream_id});
}

bool OVRTCMediaConnection::State::IsReadyFor(const StreamRequest& request) const {
  if (SignalingState() != taurel::kSignalingStable) return false;
  // Before the first offer only subscriptions wait, and they must not hold up the publishing that they wait
  // for.
  if (local_sdp.empty()) return !request.is_subscription();
  // Keeps the order per stream: an unsubscribe for "a" must not overtake a subscribe for "a" that
  // is still queued.
  return !streams->requests.HasRequestFor(request.stream_id);
}

void OVRTCMediaConnection::State::Submit(StreamRequest request) {
  if (IsReadyFor(request)) {
    Run(request);
  } else {
    streams->Enqueue(std::move(request));
  }
}

void OVRTCMediaConnection::State::ReplayRequests() {
  const std::lock_guard lock(streams->mutex);
  while (!hung_up && SignalingState() == taurel::kSignalingStable) {
    const std::optional<StreamRequest> request = streams->requests.TakeNext(!local_sdp.empty());
    // Goes on past requests that start no negotiation, because no state change would come to wake
    // the rest. After one that does, the next stable state calls this function again.
    if (!request || Run(*request)) return;
  }
}

bool OVRTCMediaConnection::State::Run(const StreamRequest& request) {
  switch (request.kind) {
    case StreamRequest::kPublish:
      return streams->Publish(request.stream);
    case StreamRequest::kUnpublish:
      return streams->Unpublish(request.stream);
    case StreamRequest::kSubscribe:
      Subscribe({request.stream_id});
      break;
    case StreamRequest::kUnsubscribe:
      Unsubscribe(request.stream_id);
      break;
  }
  // Still being stable means that applying the offer started nothing to wait for, so the replay
  // loop may take the next request.
  return SignalingState() != taurel::kSignalingStable;
}

// Only the answer changes with a subscription, but the engine takes one only after an offer: the same one
// again.
void OVRTCMediaConnection::State::Subscribe(std::vector<std::string> stream_ids) {
  ApplyLocalSdp([this, stream_ids = std::move(stream_ids)](bool applied) {
    if (!applied) {
      LOG(ERROR) << "subscribStream, set local sdp failure,stream_id:";
    } else if (!hung_up) {
      // The description is read when the engine has finished, not captured beforehand, so the
      // server gets the current one.
      Tell(signaling, &Signaling::SendSubscribeMessageWithSDP, LocalSdp(), stream_ids);
    }
  });
}

void OVRTCMediaConnection::State::Unsubscribe(std::string stream_id) {
  ApplyLocalSdp([this, stream_id = std::move(stream_id)](bool applied) {
    LOG(INFO) << "unSubscribStream, set local sdp " << (applied ? "success" : "failure")
              << ",stream_id:" << stream_id;
    // The server hears of it only once the engine has accepted the offer, and not after a hang-up.
    if (applied && !hung_up)
      Tell(signaling, &Signaling::SendUnSubscribeMessageWithSDP, LocalSdp(), stream_id);
  });
}

}  // namespace OVRTCMediaSdk
