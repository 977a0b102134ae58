/*
 * Gathers ICE candidates and checks them against the peer's through libnice, then carries packets
 * over the connected pair. The constructor posts the lookup of the server names; when all have
 * answered or the limit is over, Gather makes the stream and starts libnice, whose signals then
 * lead to HandleCandidate, FinishGathering and HandleState. A stream_ other than 0 marks that this
 * has happened. Remote candidates may come earlier: SetRemote stores them, and Gather applies them
 * at its end.
 */
#include "net/ice_agent.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <utility>

#include "base/file_util.h"
#include "core/handles.h"
#include "core/log.h"

namespace taurel {
namespace {

using Kind = IceServerAddress::Kind;

constexpr guint kComponent = 1;
constexpr char kLoopback[] = "127.0.0.1";
constexpr Milliseconds kResolveLimit{1500};
// libnice waits for ever for a relay that hangs up on it. Later candidates are still reported.
constexpr Milliseconds kGatheringLimit{8000};
// Holds a burst of key frames from a full meeting.
constexpr int kReceiveBufferBytes = 2 << 20;

// Finds the interface that owns the address. What is neither loopback nor wireless counts as
// Ethernet, a VPN's interface included; an address that no interface has gives kNetworkUnknown.
NetworkType NetworkOf(const NiceAddress& address) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return kNetworkUnknown;
  const Owned<ifaddrs, freeifaddrs> owner(list);
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    // An interface can be listed without an address, so the pointer is tested before its family is
    // read.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != address.s.addr.sa_family) continue;
    NiceAddress own;
    nice_address_init(&own);
    nice_address_set_from_sockaddr(&own, entry->ifa_addr);
    // The candidate's address carries the port of its socket and the interface's has none, so
    // ports are left out.
    if (!nice_address_equal_no_port(&own, &address)) continue;
    if (entry->ifa_flags & IFF_LOOPBACK) return kNetworkLoopback;
    // Linux has this directory only for wireless interfaces.
    const auto wireless = base::FilePath("/sys/class/net").Append(entry->ifa_name).Append("wireless");
    return base::PathExists(wireless) ? kNetworkWifi : kNetworkEthernet;
  }
  return kNetworkUnknown;
}

}  // namespace

IceAgent::IceAgent(IceConfig config, IceCredentials credentials, Handlers handlers)
    : config_(std::move(config)),
      credentials_(std::move(credentials)),
      handlers_(std::move(handlers)),
      agent_(nice_agent_new_full(EventLoop::Worker().context(), NICE_COMPATIBILITY_RFC5245,
                                 NICE_AGENT_OPTION_CONSENT_FRESHNESS)) {
  ConnectSignals();
  // Posted, so that no handler runs before the constructor has returned to the owner.
  scope_.Post([this] { ResolveServers(); });
}

IceAgent::~IceAgent() {
  // The agent outlives this object while it closes, so its signals must lose their pointer to it
  // first.
  g_signal_handlers_disconnect_by_data(agent_, this);
  // Without a context the sockets would move to GLib's default one, which the application's thread runs.
  if (stream_) {
    // The null callback also takes away the receive function, which holds the same pointer.
    nice_agent_attach_recv(agent_, stream_, kComponent, EventLoop::Worker().context(), nullptr, nullptr);
  }
  // Closing gives the relay allocations back first and keeps its own reference meanwhile.
  nice_agent_close_async(agent_, nullptr, nullptr);
  g_object_unref(agent_);
}

void IceAgent::ConnectSignals() {
  // The plus turns each lambda into a plain function pointer, as G_CALLBACK needs. The parameters
  // must match the signal's own, with the user data last.
  const auto on_candidate =
      +[](NiceAgent*, NiceCandidate* candidate, IceAgent* self) { self->HandleCandidate(candidate); };
  const auto on_gathered = +[](NiceAgent*, guint, IceAgent* self) { self->FinishGathering(); };
  const auto on_state =
      +[](NiceAgent*, guint, guint, guint state, IceAgent* self) { self->HandleState(state); };
  g_signal_connect(agent_, "new-candidate-full", G_CALLBACK(on_candidate), this);
  g_signal_connect(agent_, "candidate-gathering-done", G_CALLBACK(on_gathered), this);
  g_signal_connect(agent_, "component-state-changed", G_CALLBACK(on_state), this);
}

void IceAgent::ResolveServers() {
  for (std::size_t index = 0; index < config_.servers.size(); ++index) {
    ++unresolved_count_;
    // A name lookup cannot be cancelled, so nothing waits for these threads.
    std::thread([this, index, host = config_.servers[index].host, post = scope_.poster()] {
      post([this, index, ip = ResolveHost(host)] {
        config_.servers[index].ip = ip;
        // With three servers, the third answer starts the gathering. An answer after the limit
        // still lands here, but Gather then returns at once and that server stays unused.
        if (--unresolved_count_ == 0) Gather();
      });
    }).detach();
  }
  // Without servers there is no answer to wait for, and host candidates can be gathered right
  // away.
  if (unresolved_count_ == 0) return Gather();
  deadline_.Start(kResolveLimit, [this] { Gather(); });
}

void IceAgent::Gather() {
  // Both the last lookup and the time limit lead here, and a second stream must not be made.
  if (stream_) return;
  // libnice reaches a relay over TCP only from a TCP host candidate.
  const bool tcp = std::any_of(config_.servers.begin(), config_.servers.end(), [](const auto& server) {
    return server.kind == Kind::kTurnTcp || server.kind == Kind::kTurnTls;
  });
  g_object_set(agent_, "controlling-mode", TRUE, "upnp", FALSE, "ice-tcp", static_cast<gboolean>(tcp),
               "force-relay", static_cast<gboolean>(config_.relay_only), nullptr);
  // Given an address of its own, libnice does not go through the machine's interfaces.
  if (config_.loopback_only) {
    NiceAddress address;
    nice_address_init(&address);
    nice_address_set_from_string(&address, kLoopback);
    nice_agent_add_local_address(agent_, &address);
  }
  // The credentials, the relays and the receive function below all need the stream's number.
  stream_ = nice_agent_add_stream(agent_, 1);
  nice_agent_set_local_credentials(agent_, stream_, credentials_.ufrag.c_str(),
                                   credentials_.password.c_str());
  // libnice keeps one STUN server, the one given last.
  std::for_each(config_.servers.rbegin(), config_.servers.rend(),
                [this](const auto& server) { AddServer(server); });
  nice_agent_attach_recv(
      agent_, stream_, kComponent, EventLoop::Worker().context(),
      [](NiceAgent*, guint, guint, guint length, gchar* data, gpointer self) {
        static_cast<IceAgent*>(self)->handlers_.on_packet(Bytes(data, data + length));
      },
      this);
  gathering_start_ = Clock::now();
  // Takes the timer over from the name lookups.
  deadline_.Start(kGatheringLimit, [this] { FinishGathering(); });
  if (!nice_agent_gather_candidates(agent_, stream_)) {
    // Ends the same way as a failure that libnice reports, with on_gathered before on_state.
    ReportError(kErrorTransport, 0, "no network interface can be used");
    FinishGathering();
    return HandleState(NICE_COMPONENT_STATE_FAILED);
  }
  ApplyRemote();
}

void IceAgent::FinishGathering() {
  deadline_.Stop();
  // The time limit and libnice's signal can both come; on_gathered runs for the first only.
  if (!std::exchange(gathered_, true)) handlers_.on_gathered();
}

void IceAgent::AddServer(const IceServerAddress& server) {
  // A server without an address is left out, and gathering goes on with the others.
  if (server.ip.empty()) return Log(kLogWarning, "cannot resolve the ICE server " + server.host);
  if (server.kind == Kind::kStun) {
    return g_object_set(agent_, "stun-server", server.ip.c_str(), "stun-server-port", guint{server.port},
                        nullptr);
  }
  const bool tunnelled = server.kind == Kind::kTurnTls;
  // For TURN over TLS, libnice is told of a plain TCP relay on loopback, at the tunnel's port. A
  // list keeps earlier tunnels in place as more are added. Port 0 leaves the relay out.
  const guint port = tunnelled ? tunnels_.emplace_back(server).port() : server.port;
  if (port == 0) return;
  nice_agent_set_relay_info(
      agent_, stream_, kComponent, tunnelled ? kLoopback : server.ip.c_str(), port, server.username.c_str(),
      server.password.c_str(),
      server.kind == Kind::kTurnUdp ? NICE_RELAY_TYPE_TURN_UDP : NICE_RELAY_TYPE_TURN_TCP);
}

void IceAgent::SetRemote(const IceCredentials& credentials, const std::vector<std::string>& candidates) {
  // The newest credentials replace the old ones, while candidates add up in order of arrival. The
  // same text twice counts once.
  remote_credentials_ = credentials;
  for (const auto& candidate : candidates) {
    if (std::count(remote_candidates_.begin(), remote_candidates_.end(), candidate) == 0) {
      remote_candidates_.push_back(candidate);
    }
  }
  if (stream_) ApplyRemote();
}

void IceAgent::ApplyRemote() {
  // Only the tail is new: with three applied and five known, the loop below takes the fourth and
  // fifth. Credentials without a new candidate are not passed on.
  if (applied_candidate_count_ == remote_candidates_.size()) return;
  nice_agent_set_remote_credentials(agent_, stream_, remote_credentials_.ufrag.c_str(),
                                    remote_credentials_.password.c_str());
  GSList* list = nullptr;
  for (; applied_candidate_count_ < remote_candidates_.size(); ++applied_candidate_count_) {
    // libnice's parser expects the whole SDP line; HandleCandidate takes the same prefix off local
    // ones.
    const std::string line = "a=" + remote_candidates_[applied_candidate_count_];
    // A line that cannot be parsed is skipped but still counted as applied, so it is not tried
    // again.
    if (auto* candidate = nice_agent_parse_remote_candidate_sdp(agent_, stream_, line.c_str())) {
      list = g_slist_append(list, candidate);
    }
  }
  nice_agent_set_remote_candidates(agent_, stream_, kComponent, list);
  g_slist_free_full(list,
                    [](gpointer candidate) { nice_candidate_free(static_cast<NiceCandidate*>(candidate)); });
}

void IceAgent::Send(const Bytes& packet) {
  // Packets are dropped, not queued, unless a pair is connected.
  if (state_ != State::kConnected) return;
  nice_agent_send(agent_, stream_, kComponent, static_cast<guint>(packet.size()),
                  reinterpret_cast<const gchar*>(packet.data()));
}

void IceAgent::HandleCandidate(NiceCandidate* candidate) {
  const bool relayed = candidate->type == NICE_CANDIDATE_TYPE_RELAYED;
  // The TCP host candidates that Gather turns on for the relays' sake also stop here.
  if (candidate->transport != NICE_CANDIDATE_TRANSPORT_UDP ||
      candidate->type == NICE_CANDIDATE_TYPE_PEER_REFLEXIVE || (config_.relay_only && !relayed)) {
    return;
  }
  const TextPtr line(nice_agent_generate_local_candidate_sdp(agent_, candidate));
  // An allocation is two round trips: the challenge and the grant.
  const int rtt_ms = relayed ? ToMilliseconds(Clock::now() - gathering_start_) / 2 : -1;
  // The base address is that of the local socket, so a relayed candidate is classed by the
  // interface it uses, not by the relay's address. The substr drops "a=".
  handlers_.on_candidate(
      {std::string(line.get()).substr(sizeof "a=" - 1), rtt_ms, NetworkOf(candidate->base_addr)});
}

void IceAgent::HandleState(guint nice_state) {
  // libnice goes through both states in turn, so on_state can run twice for one connection.
  const bool connected =
      nice_state == NICE_COMPONENT_STATE_CONNECTED || nice_state == NICE_COMPONENT_STATE_READY;
  // The states in between change nothing: a connected agent stays so while libnice checks further
  // pairs.
  if (!connected && nice_state != NICE_COMPONENT_STATE_FAILED) return;
  state_ = connected ? State::kConnected : State::kFailed;
  // There may be no selected socket, as after a failure; the buffer then stays as it is.
  if (const ObjectPtr<GSocket> socket{nice_agent_get_selected_socket(agent_, stream_, kComponent)}) {
    g_socket_set_option(socket.get(), SOL_SOCKET, SO_RCVBUF, kReceiveBufferBytes, nullptr);
  }
  handlers_.on_state();
}

}  // namespace taurel
