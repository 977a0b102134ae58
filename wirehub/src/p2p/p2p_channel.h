#pragma once

#include <memory>
#include <string>

#include "p2p/idl/handshake_packet.h"
#include "p2p/idl/records.h"
#include "p2p/net/connection_manager.h"
#include "p2p/p2p_candidate.h"
#include "p2p/p2p_channel_option.h"

namespace ipc_p2p::biz {

class P2PChannelService;

enum ChannelStatus : int {
  kChannelIdle = 0,
  kChannelOffered = 1,
  kChannelAnswered = 2,
  kChannelPorting = 3,
  kChannelHandshaking = 4,
  kChannelConnected = 5,
  kChannelPortTimeout = 6,
  kChannelShutdown = 7,
};

/// One encrypted link between an offering and an answering side. Always owned by a shared pointer.
class P2PChannel : public std::enable_shared_from_this<P2PChannel> {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void OnChannelConnected(P2PChannel*) {}
    virtual void OnChannelConnectFailed(P2PChannel*, int /*error_code*/) {}
    virtual void OnChannelClosed(P2PChannel*) {}
    virtual void OnChannelReadPacket(P2PChannel*, const std::shared_ptr<idl::Packet>&) {}
    virtual void OnChannelPacketSent(P2PChannel*) {}
  };

  virtual ~P2PChannel() = default;

  /// Needs SetOffer() and SetAnswer(), in that order.
  virtual void StartPortIfNeed() = 0;
  /// Final. The first call reports OnChannelClosed() before it returns.
  virtual void Shutdown() = 0;
  virtual int GetChannelStatus() const = 0;
  virtual std::string GetChannelSessionId() const = 0;
  /// -1 unless connected.
  virtual int GetChannelConnectionId() const = 0;
  /// The socket of that connection; -1 unless connected. Channel's loop only.
  virtual int GetChannelDescriptor() const = 0;
  virtual P2PChannelOption GetChannelOption() const = 0;
  virtual idl::P2POffer GetOffer() const = 0;
  virtual void SetOffer(const idl::P2POffer& offer) = 0;
  virtual idl::P2PAnswer GetAnswer() const = 0;
  virtual void SetAnswer(const idl::P2PAnswer& answer) = 0;
  virtual void AddCondidate(const P2PCandidate& candidate) = 0;
  virtual bool IsOfferChannel() const = 0;
  /// Offers an incoming connection that named this session; true when the channel takes it.
  virtual bool AddPendingConnection(int connection_id, const HandshankeAuth& auth) = 0;
  /// True when the packet was sealed and queued. Sealing uses up its content.
  virtual net::SendResult SendPacket(const std::shared_ptr<idl::Packet>& packet) = 0;
  virtual net::SocketAddress GetLocalAddress() const = 0;
  virtual net::SocketAddress GetRemoteAddress() const = 0;

  Delegate* delegate_ = nullptr;
  P2PChannelService* service_ = nullptr;
};

}  // namespace ipc_p2p::biz
