#pragma once

#include <optional>

#include "p2p/p2p_biz_handler.h"
#include "p2p/p2p_channel_service.h"

namespace ipc_p2p::net {
class EventLoop;
class Timer;
}  // namespace ipc_p2p::net

namespace ipc_p2p::biz {

/// A channel being brought up: the records so far, the time-out and the caller's functions.
/// Owned by a shared pointer; biz loop only. Missing functions are skipped.
class P2PTaskObserver : public std::enable_shared_from_this<P2PTaskObserver> {
 public:
  using TimeoutFunction = std::function<void(const idl::P2POffer&)>;

  /// A value below 1 arms nothing.
  void StartWithTimeout(int timeout_ms);
  void NotifyTimeout();

  idl::P2POffer offer_;
  std::optional<idl::P2PAnswer> answer_;

 protected:
  struct LogName {
    const char* source;
    const char* tag;
  };

  P2PTaskObserver(LogName log, net::EventLoop& loop, const std::string& session_id,
                  ConnectedFunction on_channel_created, TimeoutFunction on_timeout);

  void NotifyConnected(const char* operation, const AdapterPtr& adapter);
  void Reap();

  /// Calls a copy: the function may reap the task, and so destroy itself.
  template <class Function, class... Arguments>
  static void Call(Function function, const Arguments&... arguments) {
    if (function) function(arguments...);
  }

  const LogName log_;

 private:
  net::EventLoop& loop_;
  std::string session_id_;
  std::shared_ptr<net::Timer> timer_;
  ConnectedFunction on_channel_created_;
  TimeoutFunction on_timeout_;
};

class P2POfferTaskObserver : public P2PTaskObserver {
 public:
  P2POfferTaskObserver(net::EventLoop& loop, const std::string& session_id,
                       OfferCreatedFunction on_offer_created, OfferFailedFunction on_offer_failed,
                       ConnectedFunction on_channel_created, OfferChannelFailedFunction on_channel_failed,
                       TimeoutFunction on_timeout);

  void NotifyCreateOfferSuccess(const idl::P2POffer& offer);
  void NotifyCreateOfferFailure(const idl::P2POffer& offer, int error_code);
  void NotifyCreateChannelSuccess(const AdapterPtr& adapter);
  void NotifyCreateChannelFailure(int error_code);
  /// Stops the timer and drops the functions that report on the channel.
  void Reap();

 private:
  OfferCreatedFunction on_offer_created_;
  OfferFailedFunction on_offer_failed_;
  OfferChannelFailedFunction on_channel_failed_;
};

class P2PAnswerTaskObserver : public P2PTaskObserver {
 public:
  P2PAnswerTaskObserver(net::EventLoop& loop, const std::string& session_id,
                        ConnectedFunction on_channel_created, AnswerChannelFailedFunction on_channel_failed,
                        TimeoutFunction on_timeout, AnswerCreatedFunction on_answer_created);

  void NotifySuccess(const AdapterPtr& adapter);
  void NotifyFailure(int port, int error_code);
  void NotifyCreateAnswerSuccess(const idl::P2PAnswer& answer, int port);
  /// Stops the timer and drops every function.
  void Reap();

  P2PChannelOption option_;

 private:
  AnswerChannelFailedFunction on_channel_failed_;
  AnswerCreatedFunction on_answer_created_;
};

}  // namespace ipc_p2p::biz
