#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RTC/engine_access.h"
#include "RTCUtils/json_util.h"
#include "Stream/stream_directory.h"
#include "rtcsdk/media_connection.h"
#include "rtcsdk/signaling_connection.h"

namespace OVRTCMediaSdk {

using Signaling = OVRTCMediaSignalingConnection;

/// The user may delete the connection from any event, so raising one is always the last thing a function
/// does.
struct OVRTCMediaConnection::State {
  State(Json ice_services, bool rewrite_application_profile, bool simulcast, bool rgba_frames);

  void Raise(ZarvRTCConnectionEvent event, void* data = nullptr) const;
  void RaiseText(ZarvRTCConnectionEvent event, const Json& value) const;
  void SendCandidate(Json body) const;
  static taurel::SignalingState SignalingState();

  // These expect the directory's mutex to be held.
  void Submit(StreamRequest request);
  bool IsReadyFor(const StreamRequest& request) const;
  /// False when no negotiation follows, and so no stable state that would wake the queue.
  bool Run(const StreamRequest& request);
  void Subscribe(std::vector<std::string> stream_ids);
  void Unsubscribe(std::string stream_id);
  void ApplyLocalSdp(std::function<void(bool)> completion) const;
  std::string Rewrite(std::string sdp, const std::string& answer) const;

  // These take it.
  void ReplayRequests();
  std::string LocalSdp() const;

  const Json ice_services;
  const bool rewrite_application_profile;
  const bool simulcast;
  const bool rgba_frames;

  GuardedSlot<OVRTCMediaConnectionEventCallback*> events;
  GuardedSlot<std::function<void(Json)>> stats_callback;
  GuardedSlot<Signaling*> signaling;  ///< Owned. Whoever takes it out also deletes the transport.
  std::unique_ptr<OVRTCMediaTransport> transport;

  std::atomic<bool> hung_up{false};
  std::atomic<bool> has_peer{false};
  std::atomic<bool> first_offer{true};
  std::atomic<bool> ice_up{false};
  std::atomic<taurel::IceConnectionState> ice_state{taurel::kIceConnectionClosed};
  std::atomic<int> highest_signal_sequence{0};

  std::mutex start_threads_mutex;
  std::vector<std::thread> start_threads;

  /// Its mutex also guards the two descriptions, and makes reading the signalling state and acting on it one
  /// step.
  const std::shared_ptr<StreamDirectory> streams = std::make_shared<StreamDirectory>();
  std::string local_sdp;
  std::string remote_sdp;
};

}  // namespace OVRTCMediaSdk
