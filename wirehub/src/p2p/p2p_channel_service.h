#pragma once

#include <functional>

#include "p2p/p2p_channel_adapter.h"

namespace ipc_p2p::biz {

using OfferCreatedFunction = std::function<void(const idl::P2POffer&)>;
using OfferFailedFunction = std::function<void(const idl::P2POffer&, int error_code)>;
using AnswerBuiltFunction = std::function<void(const idl::P2PAnswer&)>;
using AnswerFailedFunction = std::function<void(const idl::P2POffer&, int port, int error_code)>;

/// Makes and keeps channels and ports. Loop thread only, except PreparePort() and CloseChannel().
class P2PChannelService {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void OnCreateOfferChannelSuccess(P2PChannelService* service, const AdapterPtr& adapter) = 0;
    virtual void OnCreateOfferChannelFailure(P2PChannelService* service, const idl::P2POffer& offer,
                                             int error_code) = 0;
    virtual void OnCreateAnswerChannelSuccess(P2PChannelService* service, const AdapterPtr& adapter) = 0;
    virtual void OnCreateAnswerChannelFailure(P2PChannelService* service, const idl::P2POffer& offer,
                                              const idl::P2PAnswer& answer, int error_code) = 0;
  };

  virtual ~P2PChannelService() = default;

  virtual void PreparePort(int port_number) = 0;
  /// Files an idle offer channel and reports before it returns.
  virtual void CreateOffer(const std::string& session_id, const std::string& sender,
                           const std::string& recipient, const idl::P2PBizMeta& biz_meta,
                           const P2PChannelOption& option, const OfferCreatedFunction& on_success,
                           const OfferFailedFunction& on_failure) = 0;
  /// Files an idle answer channel and reports once the option's port listens.
  virtual void CreateAnswer(const idl::P2POffer& offer, const idl::P2PBizMeta& biz_meta, int result_code,
                            int reason_code, const P2PChannelOption& option,
                            const AnswerBuiltFunction& on_success,
                            const AnswerFailedFunction& on_failure) = 0;
  /// Starts the channel that CreateOffer() filed.
  virtual void CreateOfferChannel(const idl::P2POffer& offer, const idl::P2PAnswer& answer) = 0;
  virtual void CloseOfferChannel(const std::string& session_id) = 0;
  virtual void CloseChannel(P2PChannel* channel) = 0;
  /// Starts the channel that CreateAnswer() filed.
  virtual void CreateAnswerChannel(const idl::P2POffer& offer, const idl::P2PAnswer& answer) = 0;
  virtual void CloseAnswerChannel(const std::string& session_id) = 0;
  virtual void CloseAllChannel() = 0;
  /// A candidate of the offering side is meant for the local answer channel, and the reverse.
  virtual void AddOfferCandidate(const std::string& session_id, const P2PCandidate& candidate) = 0;
  virtual void AddAnswerCandidate(const std::string& session_id, const P2PCandidate& candidate) = 0;

  Delegate* delegate = nullptr;
};

}  // namespace ipc_p2p::biz
