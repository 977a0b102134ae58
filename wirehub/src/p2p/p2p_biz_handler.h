#pragma once

#include <functional>

#include "p2p/p2p_channel_adapter.h"

namespace ipc_p2p::biz {

class P2PBizService;

using ConnectedFunction = std::function<void(const AdapterPtr&)>;
using OfferChannelFailedFunction = std::function<void(int error_code)>;
using AnswerChannelFailedFunction = std::function<void(int port, int error_code)>;
using AnswerCreatedFunction = std::function<void(const idl::P2PAnswer&, int port)>;

/// The user of the channels of one biz type. It is called on the biz loop, and may call the
/// functions it is given at once, later, from any thread or never.
class P2PBizHandler {
 public:
  using AcceptFunction = std::function<void(
      const idl::P2POffer&, const idl::P2PBizMeta&, const P2PChannelOption&, int result_code, int reason_code,
      ConnectedFunction, AnswerChannelFailedFunction, AnswerCreatedFunction)>;
  using RejectFunction = std::function<void(const idl::P2POffer&, int result_code, int reason_code)>;
  using ResponseFunction = std::function<void(const idl::P2PAnswer&, bool)>;

  virtual ~P2PBizHandler() = default;
  virtual int GetBizType() = 0;
  virtual void OnReceiveOffer(P2PBizService* service, const idl::P2POffer& offer,
                              const AcceptFunction& accept, const RejectFunction& reject) = 0;
  virtual void OnReceiveAnswer(P2PBizService* service, const idl::P2PAnswer& answer,
                               const ResponseFunction& respond) = 0;
};

}  // namespace ipc_p2p::biz
