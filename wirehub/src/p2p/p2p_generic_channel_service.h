#pragma once

#include <map>
#include <vector>

#include "p2p/p2p_channel_service.h"
#include "p2p/p2p_port.h"

namespace ipc_p2p::biz {

/// An answer that waits for its port to listen.
struct AnswerObserver {
  idl::P2POffer offer;
  idl::P2PAnswer answer;
  P2PChannelOption option;
  AnswerBuiltFunction on_success;
  AnswerFailedFunction on_failure;
};

/// Keeps ports by number, for good, and channels by session id until they close. Reports are
/// synchronous and may call back in, so no table entry is trusted across one.
class P2PGenericChannelService : public P2PChannelService,
                                 public P2PChannel::Delegate,
                                 public P2PPort::Delegate {
 public:
  explicit P2PGenericChannelService(net::EventLoop& loop);
  ~P2PGenericChannelService() override;

  void PreparePort(int port_number) override;
  void CreateOffer(const std::string& session_id, const std::string& sender, const std::string& recipient,
                   const idl::P2PBizMeta& biz_meta, const P2PChannelOption& option,
                   const OfferCreatedFunction& on_success, const OfferFailedFunction& on_failure) override;
  void CreateAnswer(const idl::P2POffer& offer, const idl::P2PBizMeta& biz_meta, int result_code,
                    int reason_code, const P2PChannelOption& option, const AnswerBuiltFunction& on_success,
                    const AnswerFailedFunction& on_failure) override;
  void CreateOfferChannel(const idl::P2POffer& offer, const idl::P2PAnswer& answer) override;
  void CloseOfferChannel(const std::string& session_id) override;
  void CloseChannel(P2PChannel* channel) override;
  void CreateAnswerChannel(const idl::P2POffer& offer, const idl::P2PAnswer& answer) override;
  void CloseAnswerChannel(const std::string& session_id) override;
  void CloseAllChannel() override;
  void AddOfferCandidate(const std::string& session_id, const P2PCandidate& candidate) override;
  void AddAnswerCandidate(const std::string& session_id, const P2PCandidate& candidate) override;

  void OnChannelConnected(P2PChannel* channel) override;
  void OnChannelConnectFailed(P2PChannel* channel, int error_code) override;
  void OnChannelClosed(P2PChannel* channel) override;
  void OnChannelReadPacket(P2PChannel* channel, const std::shared_ptr<idl::Packet>& packet) override;
  void OnChannelPacketSent(P2PChannel* channel) override;

  void OnPortCandidateReady(P2PPort* port, const P2PCandidate& candidate) override;
  void OnPortCandidateFailure(P2PPort* port, int error_code) override;
  bool OnPortConnectionIncoming(P2PPort* port, int connection_id, const HandshankeAuth& auth) override;
  void OnPortClosed(P2PPort* port) override;

 private:
  struct Session {
    std::shared_ptr<P2PChannel> channel;
    /// Set once the channel has connected.
    AdapterPtr adapter;
  };
  using Sessions = std::map<std::string, Session>;

  std::shared_ptr<P2PPort> get_port(int port_number);
  static std::string make_id(const P2PPort* port);
  std::vector<AnswerObserver> TakeAnswerObservers(const P2PPort* port);

  Sessions& SessionsOf(const P2PChannel* channel);
  /// Null when the channel has been replaced under its session id.
  Session* SessionOf(const P2PChannel* channel);
  AdapterPtr AdapterOf(const P2PChannel* channel);
  static std::shared_ptr<P2PChannel> FindChannel(const Sessions& sessions, const std::string& session_id);
  void FileChannel(const std::string& session_id, const P2PChannelOption& option, bool is_offer);

  net::EventLoop& loop_;
  // Before the tables: ports and channels refer to it until they are gone.
  net::ConnectionManager connection_manager_;
  std::map<int, std::shared_ptr<P2PPort>> ports_;
  std::map<std::string, std::vector<AnswerObserver>> answer_observers_;
  Sessions offer_channels_;
  Sessions answer_channels_;
};

}  // namespace ipc_p2p::biz
