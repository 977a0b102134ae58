#pragma once

#include "wirehub/ipc_biz_handler.h"

namespace wirehub {

/// Opens and watches the channel from an invoker to its host. It never reconnects by itself.
class IPCServiceInvokerBizHandler : public std::enable_shared_from_this<IPCServiceInvokerBizHandler>,
                                    public IPCBizHandler {
 public:
  /// Called on the biz loop.
  class Observer : public IRefCount {
   public:
    virtual void OnChannelConnectSuccess(const AdapterPtr& adapter) = 0;
    virtual void OnChannelConnectFailure(int code) = 0;
    virtual void OnChannelClosed(const AdapterPtr& adapter) = 0;
    virtual void OnIncomingPacket(const AdapterPtr& adapter, const PacketPtr& packet) = 0;
  };

  IPCServiceInvokerBizHandler(Observer* observer, std::string self_id, std::string peer_id, int biz_type,
                              int port);

  /// Does nothing while connecting or connected.
  void StartIfNeed();
  /// Final. Without HoldSession(), whatever starts after it returns finds the biz type and the
  /// session free.
  void Stop();

  void OnReceiveOffer(ipc_p2p::biz::P2PBizService*, const ipc_p2p::idl::P2POffer&, const AcceptFunction&,
                      const RejectFunction&) override;
  void OnReceiveAnswer(ipc_p2p::biz::P2PBizService*, const ipc_p2p::idl::P2PAnswer& answer,
                       const ResponseFunction& respond) override;
  void OnChannelReadPacket(AdapterPtr adapter, const PacketPtr& packet) override;
  void OnChannelClosed(AdapterPtr adapter) override;

 private:
  void StartIfNeed_WORK();
  void OnConnected(const AdapterPtr& adapter);
  void OnFailed(int error_code);

  ObserverSlot<Observer> observer_;
  const int port_;
  std::atomic<bool> is_connecting_{false};
  bool is_connected_ = false;
};

}  // namespace wirehub
