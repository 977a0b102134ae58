#pragma once

#include "wirehub/ipc_biz_handler.h"

namespace wirehub {

/// Keeps a host listening for one invoker at a time, by making up the offer that the invoker would
/// have sent and accepting it.
class IPCServiceHostBizHandler : public std::enable_shared_from_this<IPCServiceHostBizHandler>,
                                 public IPCBizHandler {
 public:
  /// Called on the biz loop.
  class Observer : public IRefCount {
   public:
    virtual void OnListenSuccess(int /*port*/) {}
    virtual void OnListenFailure(int /*code*/) {}
    virtual void OnChannelAccepted(AdapterPtr) {}
    virtual void OnChannelClosed(AdapterPtr) {}
    virtual void OnIncomingPacket(AdapterPtr adapter, PacketPtr packet) = 0;
  };

  IPCServiceHostBizHandler(Observer* observer, std::string self_id, std::string peer_id, int biz_type,
                           int port);

  void StartIfNeed();
  /// Final. Whatever is started after it returns finds the biz type and the session free.
  void Stop();

  void OnReceiveOffer(ipc_p2p::biz::P2PBizService*, const ipc_p2p::idl::P2POffer& offer,
                      const AcceptFunction& accept, const RejectFunction&) override;
  void OnReceiveAnswer(ipc_p2p::biz::P2PBizService*, const ipc_p2p::idl::P2PAnswer& answer,
                       const ResponseFunction& respond) override;
  void OnChannelReadPacket(AdapterPtr adapter, const PacketPtr& packet) override;
  void OnChannelClosed(AdapterPtr adapter) override;

 private:
  void StartWithPort(int port);
  void OnListening(int port);
  void OnConnected(const AdapterPtr& adapter);
  void OnFailed(int port, int error_code);

  ObserverSlot<Observer> observer_;
  const int base_port_;
  int port_;
  bool is_channel_creating_ = false;
  /// The session's task or channel is this handler's, and so its to close.
  bool holds_session_ = false;
  bool has_reported_listen_ = false;
};

}  // namespace wirehub
