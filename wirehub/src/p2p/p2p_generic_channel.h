#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "p2p/p2p_channel.h"
#include "p2p/p2p_channel_handshake.h"

namespace ipc_p2p::biz {

/// A channel over TCP. The offering side dials every candidate at once, the answering side takes
/// what its port accepts, and the first connection whose handshake succeeds carries the packets.
///
/// SendPacket(), the status and the fields fixed at construction are for any thread; everything
/// else belongs to the loop of the port's connection manager.
class P2PGenericChannel : public P2PChannel, public P2PPort::ConnectionDelegate {
 public:
  P2PGenericChannel(const std::string& session_id, const std::shared_ptr<P2PPort>& port,
                    const P2PChannelOption& option, bool is_offer);
  /// Closes nothing: a started channel needs Shutdown() first.
  ~P2PGenericChannel() override;

  void StartPortIfNeed() override;
  void Shutdown() override;
  int GetChannelStatus() const override { return status_; }
  std::string GetChannelSessionId() const override { return session_id_; }
  int GetChannelConnectionId() const override;
  int GetChannelDescriptor() const override;
  P2PChannelOption GetChannelOption() const override { return option_; }
  idl::P2POffer GetOffer() const override { return offer_.value_or(idl::P2POffer()); }
  void SetOffer(const idl::P2POffer& offer) override;
  idl::P2PAnswer GetAnswer() const override { return answer_.value_or(idl::P2PAnswer()); }
  void SetAnswer(const idl::P2PAnswer& answer) override;
  void AddCondidate(const P2PCandidate& candidate) override;
  bool IsOfferChannel() const override { return is_offer_; }
  bool AddPendingConnection(int id, const HandshankeAuth& auth) override;
  net::SendResult SendPacket(const std::shared_ptr<idl::Packet>& packet) override;
  net::SocketAddress GetLocalAddress() const override { return local_address_; }
  net::SocketAddress GetRemoteAddress() const override { return remote_address_; }

  void OnConnectSuccess(net::ConnectionManager*, int id, const net::SocketAddress&) override;
  void OnConnectFailure(net::ConnectionManager*, int id, const net::SocketAddress& address,
                        int error_code) override;
  void OnConnectionDisconnected(net::ConnectionManager*, int id) override;
  void OnConnectionRead(net::ConnectionManager*, int id, base::Buffer* buffer) override;
  void OnOnConnectionSendBufferEmpty(net::ConnectionManager*, int id) override;
  void OnOnConnectionClosed(net::ConnectionManager*, int id) override;

  /// Replaces the stored answer, leaving the status and the endpoints alone.
  void SetChooicedAnswer(const idl::P2PAnswer& answer);
  /// Has the answering side dial the offer's candidates too. The bus never does.
  void DoAnswerConnectIfNeed();

 private:
  using HandshakePtr = std::shared_ptr<P2PChannelHandshake>;
  using ContextPtr = std::shared_ptr<P2PCryptoContext>;
  using ResponseHandler = bool (P2PGenericChannel::*)(int, const HandshankeAuth&);

  static constexpr char kLogSource[] = "src/p2p/p2p_generic_channel";
  static constexpr int kInvalidId = net::ConnectionManager::InvalidId();

  void DialCandidates(const char* log_text);
  void OnPortTimeout();
  void OnDecodePacket(const std::shared_ptr<idl::Packet>& packet);
  void EraseConnecitonId(int id);

  // p2p_generic_channel_handshakes.cpp
  bool IsPeerAmongCandidates(int id, const net::SocketAddress& remote) const;
  void StartOfferHandshakeIfNeed(int id);
  /// `waited_ms`: how long the connection waited for the handshake before it, which its own time is short of.
  bool StartAnswerHandshakeIfNeed(int id, const HandshankeAuth& auth, uint64_t waited_ms = 0);
  void RunHandshake(const HandshakePtr& handshake, int id, ResponseHandler on_response,
                    const P2PChannelOption& option);
  bool OnOfferHandshakeResponse(int id, const HandshankeAuth& auth);
  bool OnAnswerHandshakeResponse(int id, const HandshankeAuth& auth);
  bool NamesThisSession(const HandshankeAuth& auth, const char* log_text) const;
  void OnHandshakeSuccess(const HandshakePtr& handshake, int id);
  void OnHandshakeFailure(const HandshakePtr& handshake, int id, int error_code);
  bool AddAuthedConnection(int id);
  /// Closes every connection but the chosen one: dialled, handshaking or waiting.
  void LetGoOfTheOthers(int chosen);
  /// Answering side, once a handshake failed: the next connection that waited for it.
  void StartNextWaiting();
  void NotifyConnected();

  ContextPtr GetCryptoContext(int id) const;
  /// An empty context removes the entry.
  void SetCryptoContext(int id, ContextPtr context);

  bool IsOpening() const { return status_ == kChannelPorting || status_ == kChannelHandshaking; }
  net::ConnectionManager& manager() const { return *port_->connection_manager(); }
  std::shared_ptr<P2PGenericChannel> Self();

  // Runs of log fields.
  std::string Identity() const;
  std::string ConnectionState(int id) const;
  std::string HandshakeState(int id) const;
  std::string Endpoints(int id) const;

  const std::string session_id_;
  const std::shared_ptr<P2PPort> port_;
  const P2PChannelOption option_;
  const bool is_offer_;

  std::atomic<int> status_{kChannelIdle};
  std::atomic<int> best_connection_id_{kInvalidId};
  mutable std::mutex crypto_mutex_;  // guards crypto_contexts_
  std::map<int, ContextPtr> crypto_contexts_;

  std::shared_ptr<net::Timer> port_timer_;
  net::SocketAddress local_address_;
  net::SocketAddress remote_address_;
  std::optional<idl::P2POffer> offer_;
  std::optional<idl::P2PAnswer> answer_;
  std::set<net::SocketAddress> candidate_addresses_;
  /// Every dialled connection, and the chosen one.
  std::set<int> connection_ids_;
  std::map<int, HandshakePtr> handshakes_;
  struct Waiting {
    int id;
    HandshankeAuth auth;
    uint64_t since_ms;
  };
  /// Answering side: connections that named the session while a handshake ran, oldest first.
  std::deque<Waiting> waiting_;
};

}  // namespace ipc_p2p::biz
