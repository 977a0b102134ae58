#pragma once

#include <nice/agent.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/event_loop.h"
#include "net/ice_server.h"
#include "net/tls_tunnel.h"
#include "sdp/description.h"
#include "taurel/types.h"

namespace taurel {

struct IceConfig {
  std::vector<IceServerAddress> servers;
  bool loopback_only = false;
  bool relay_only = false;
};

struct LocalCandidate {
  std::string text;
  int rtt_to_turn_ms = -1;
  NetworkType network = kNetworkUnknown;
};

/// One generation of controlling ICE, which starts to gather when it is made. A restart is a new agent,
/// so that it also finds new interfaces and makes new relay allocations. Lives on the worker.
class IceAgent {
 public:
  enum class State { kWaiting, kConnected, kFailed };

  struct Handlers {
    std::function<void(const LocalCandidate&)> on_candidate;
    std::function<void()> on_gathered;
    std::function<void()> on_state;
    std::function<void(Bytes)> on_packet;
  };

  IceAgent(IceConfig config, IceCredentials credentials, Handlers handlers);
  IceAgent(const IceAgent&) = delete;
  IceAgent& operator=(const IceAgent&) = delete;
  ~IceAgent();

  const IceCredentials& credentials() const { return credentials_; }
  State state() const { return state_; }

  /// Starts the checks; a later call adds the candidates that are new.
  void SetRemote(const IceCredentials& credentials, const std::vector<std::string>& candidates);
  void Send(const Bytes& packet);

 private:
  void ResolveServers();
  void Gather();
  void FinishGathering();
  void AddServer(const IceServerAddress& server);
  void ConnectSignals();
  void ApplyRemote();
  void HandleCandidate(NiceCandidate* candidate);
  void HandleState(guint state);

  IceConfig config_;
  const IceCredentials credentials_;
  const Handlers handlers_;
  NiceAgent* const agent_;
  guint stream_ = 0;  // 0 until the servers' names are resolved.
  std::size_t unresolved_count_ = 0;
  std::list<TlsTunnel> tunnels_;
  Clock::time_point gathering_start_;
  IceCredentials remote_credentials_;
  std::vector<std::string> remote_candidates_;
  std::size_t applied_candidate_count_ = 0;
  State state_ = State::kWaiting;
  bool gathered_ = false;
  Timer deadline_;  // Of the name lookups, then of the gathering.
  WorkerScope scope_;
};

}  // namespace taurel
