#pragma once

#include <functional>
#include <memory>

#include "p2p/idl/records.h"
#include "p2p/p2p_channel_option.h"
#include "p2p/p2p_port.h"

namespace ipc_p2p::net {
class Timer;
}

namespace ipc_p2p::biz {

/// One step of opening a connection: it takes over the connection's events, reads exactly one
/// frame, leaves what follows it in the buffer, and reports once. Its owner calls Stop() before
/// releasing it. Loop thread only.
class P2PChannelHandshake : public std::enable_shared_from_this<P2PChannelHandshake>,
                            private P2PPort::ConnectionDelegate {
 public:
  enum Status : int {
    kBuilt = 0,
    kWaitingForPeer = 1,
    kWaitingForConfirm = 2,
    kSucceeded = 3,
    kFailed = 4,
    kTimedOut = 5,
    kStopped = 7,
  };

  using ResponseFunction = std::function<void(int id, const HandshankeAuth&, bool* accepted)>;
  using SuccessFunction = std::function<void(int id)>;
  using FailureFunction = std::function<void(int id, int error_code)>;

  virtual ~P2PChannelHandshake() = default;

  /// May report before it returns.
  virtual void Start(const P2PChannelOption& option) = 0;
  virtual int GetStatus() const { return status_; }
  /// Closes the connection after a failure, detaches from it while undecided, and leaves it alone
  /// after a success.
  virtual void Stop();

  void set_callback(ResponseFunction on_response, SuccessFunction on_success, FailureFunction on_failure);

 protected:
  P2PChannelHandshake(P2PPort* port, int connection_id);

  /// False, after reporting the failure, when the packet could not be queued.
  bool Send(int packet_type, const HandshankeAuth& auth);
  void Await(int packet_type, const P2PChannelOption& option);
  /// Asks the owner about the peer and reports the outcome.
  void Judge(const HandshankeAuth& peer);
  /// Runs between the owner's acceptance and the success report; false cancels the report.
  virtual bool OnAccepted() { return true; }

 private:
  void OnConnectionRead(net::ConnectionManager*, int, base::Buffer* buffer) override;
  void OnConnectionDisconnected(net::ConnectionManager*, int) override;
  void OnOnConnectionClosed(net::ConnectionManager*, int) override;

  void Fail(Status status, int error_code);
  bool IsDecided() const { return status_ >= kSucceeded; }

  P2PPort* const port_;
  const int connection_id_;
  Status status_ = kBuilt;
  int awaited_type_ = 0;
  std::shared_ptr<net::Timer> timer_;
  ResponseFunction on_response_;
  SuccessFunction on_success_;
  FailureFunction on_failure_;
};

/// The dialling side: sends the hello, judges the reply, sends the confirm.
class P2POfferChannelHandleshake : public P2PChannelHandshake {
 public:
  P2POfferChannelHandleshake(P2PPort* port, int connection_id, const idl::P2POffer& offer, bool is_offer,
                             const std::shared_ptr<P2PCryptoContext>& context, const InfoMap& extra_info);
  void Start(const P2PChannelOption& option) override;

 private:
  bool OnAccepted() override;

  const HandshankeAuth hello_;
};

/// A freshly accepted connection: waits for the hello that names its session.
class P2PPendingChannelHandshake : public P2PChannelHandshake {
 public:
  P2PPendingChannelHandshake(P2PPort* port, int connection_id) : P2PChannelHandshake(port, connection_id) {}
  void Start(const P2PChannelOption& option) override { Await(idl::kPacketHello, option); }
};

/// The session's side of an accepted connection: sends the reply and judges the confirm.
class P2PAnswerChannelHandshake : public P2PChannelHandshake {
 public:
  P2PAnswerChannelHandshake(P2PPort* port, int connection_id, HandshankeAuth reply)
      : P2PChannelHandshake(port, connection_id), reply_(std::move(reply)) {}
  void Start(const P2PChannelOption& option) override;

 private:
  const HandshankeAuth reply_;
};

}  // namespace ipc_p2p::biz
