#pragma once

#include <memory>
#include <mutex>

#include "p2p/p2p_channel.h"

namespace ipc_p2p::biz {

class P2PChannelAdapter;
using AdapterPtr = std::shared_ptr<P2PChannelAdapter>;

/// A handle on a connected channel that any thread may use. It does not keep the channel alive,
/// and stays valid when the channel is gone. Events come on the channel's loop.
class P2PChannelAdapter : public P2PChannel::Delegate,
                          public std::enable_shared_from_this<P2PChannelAdapter> {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void OnChannelReadPacket(AdapterPtr adapter, const std::shared_ptr<idl::Packet>& packet) = 0;
    virtual void OnChannelClosed(AdapterPtr adapter) = 0;
    virtual void OnChannelPacketSent(AdapterPtr adapter) = 0;
  };

  explicit P2PChannelAdapter(const std::shared_ptr<P2PChannel>& channel);

  /// Without a delegate, events are dropped. May be called from inside an event.
  void set_delegate(const std::weak_ptr<Delegate>& delegate);
  net::SendResult SendPacket(const std::shared_ptr<idl::Packet>& packet);
  bool IsAlive() const;
  /// Closes the channel without reporting it.
  void Shutdown();
  net::SocketAddress GetRemoteAddress() const { return remote_address_; }

  void OnChannelClosed(P2PChannel*) override;
  void OnChannelReadPacket(P2PChannel*, const std::shared_ptr<idl::Packet>& packet) override;
  void OnChannelPacketSent(P2PChannel*) override;

  // The channel as it was when it connected.
  const net::SocketAddress local_address_;
  const net::SocketAddress remote_address_;
  const int connection_id_;
  /// Its socket, for a loop to watch; -1 when the channel was not connected.
  const int descriptor_;
  const idl::P2POffer offer_;
  const idl::P2PAnswer answer_;
  const bool is_offer_channel_;

 private:
  const std::weak_ptr<P2PChannel> channel_;
  // Guards delegate_, and is held during an event so that none outlasts set_delegate().
  std::recursive_mutex delegate_mutex_;
  std::weak_ptr<Delegate> delegate_;
};

}  // namespace ipc_p2p::biz
