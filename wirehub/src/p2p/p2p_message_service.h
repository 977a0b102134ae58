#pragma once

#include "p2p/idl/records.h"

namespace ipc_p2p::biz {

/// Carries offers and answers between peers.
class P2PMessageService {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void OnReceiveOffer(P2PMessageService* source, const idl::P2POffer& offer) = 0;
    virtual void OnReceiveAnswer(P2PMessageService* source, const idl::P2PAnswer& answer) = 0;
  };

  virtual ~P2PMessageService() = default;
  virtual void SendOffer(const idl::P2POffer& offer) = 0;
  virtual void SendAnswer(const idl::P2PAnswer& answer) = 0;

  Delegate* delegate_ = nullptr;
};

/// The bus needs no signalling: both ends know the session id and the port beforehand, and each
/// makes up the other's record.
class FakeMessageService : public P2PMessageService {
 public:
  void SendOffer(const idl::P2POffer&) override {}
  void SendAnswer(const idl::P2PAnswer&) override {}
};

}  // namespace ipc_p2p::biz
