#include "p2p/p2p_task_observer.h"

#include "p2p/base/logging.h"
#include "p2p/net/timer.h"

#define TASK_LOG(level) P2P_LOG_FROM(log_.source, level) << log_.tag

namespace ipc_p2p::biz {

P2PTaskObserver::P2PTaskObserver(LogName log, net::EventLoop& loop, const std::string& session_id,
                                 ConnectedFunction on_channel_created, TimeoutFunction on_timeout)
    : log_(log),
      loop_(loop),
      session_id_(session_id),
      on_channel_created_(std::move(on_channel_created)),
      on_timeout_(std::move(on_timeout)) {}

void P2PTaskObserver::StartWithTimeout(int timeout_ms) {
  TASK_LOG(Info) << "StartWithTimeout timeout_in_ms:" << timeout_ms;
  if (timeout_ms < 1) return;
  net::StopAndReset(timer_);
  timer_ =
      loop_.StartTimeout(timeout_ms, [self = shared_from_this()](net::Timer*) { self->NotifyTimeout(); });
}

void P2PTaskObserver::NotifyTimeout() {
  TASK_LOG(Error) << "NotifyTimeout";
  Call(on_timeout_, offer_);
}

void P2PTaskObserver::NotifyConnected(const char* operation, const AdapterPtr& adapter) {
  TASK_LOG(Info) << operation << " session_id:" << adapter->offer_.session_id;
  Call(on_channel_created_, adapter);
}

void P2PTaskObserver::Reap() {
  TASK_LOG(Info) << "Reap";
  net::StopAndReset(timer_);
  session_id_.clear();
  on_channel_created_ = nullptr;
  on_timeout_ = nullptr;
}

P2POfferTaskObserver::P2POfferTaskObserver(net::EventLoop& loop, const std::string& session_id,
                                           OfferCreatedFunction on_offer_created,
                                           OfferFailedFunction on_offer_failed,
                                           ConnectedFunction on_channel_created,
                                           OfferChannelFailedFunction on_channel_failed,
                                           TimeoutFunction on_timeout)
    : P2PTaskObserver({"src/p2p/p2p_offer_task_observer", "[p2p_offer_task_observer] "}, loop, session_id,
                      std::move(on_channel_created), std::move(on_timeout)),
      on_offer_created_(std::move(on_offer_created)),
      on_offer_failed_(std::move(on_offer_failed)),
      on_channel_failed_(std::move(on_channel_failed)) {}

void P2POfferTaskObserver::NotifyCreateOfferSuccess(const idl::P2POffer& offer) {
  TASK_LOG(Info) << "NotifyCreateOfferSuccess session_id:" << offer.session_id;
  offer_ = offer;
  Call(on_offer_created_, offer);
}

void P2POfferTaskObserver::NotifyCreateOfferFailure(const idl::P2POffer& offer, int error_code) {
  TASK_LOG(Error) << "NotifyCreateOfferFailure session_id:" << offer.session_id
                  << " error_code:" << error_code;
  offer_ = offer;
  Call(on_offer_failed_, offer, error_code);
  NotifyCreateChannelFailure(error_code);
}

void P2POfferTaskObserver::NotifyCreateChannelSuccess(const AdapterPtr& adapter) {
  NotifyConnected("NotifyCreateChannelSuccess", adapter);
}

void P2POfferTaskObserver::NotifyCreateChannelFailure(int error_code) {
  TASK_LOG(Error) << "NotifyCreateChannelFailure error_code:" << error_code;
  Call(on_channel_failed_, error_code);
}

void P2POfferTaskObserver::Reap() {
  P2PTaskObserver::Reap();
  on_channel_failed_ = nullptr;
}

P2PAnswerTaskObserver::P2PAnswerTaskObserver(net::EventLoop& loop, const std::string& session_id,
                                             ConnectedFunction on_channel_created,
                                             AnswerChannelFailedFunction on_channel_failed,
                                             TimeoutFunction on_timeout,
                                             AnswerCreatedFunction on_answer_created)
    : P2PTaskObserver({"src/p2p/p2p_answer_task_observer", "[p2p_answer_task_observer] "}, loop, session_id,
                      std::move(on_channel_created), std::move(on_timeout)),
      on_channel_failed_(std::move(on_channel_failed)),
      on_answer_created_(std::move(on_answer_created)) {}

void P2PAnswerTaskObserver::NotifySuccess(const AdapterPtr& adapter) {
  NotifyConnected("NotifySuccess", adapter);
}

void P2PAnswerTaskObserver::NotifyFailure(int port, int error_code) {
  TASK_LOG(Error) << "NotifyFailure port_number:" << port << " error_code:" << error_code;
  Call(on_channel_failed_, port, error_code);
}

void P2PAnswerTaskObserver::NotifyCreateAnswerSuccess(const idl::P2PAnswer& answer, int port) {
  Call(on_answer_created_, answer, port);
}

void P2PAnswerTaskObserver::Reap() {
  P2PTaskObserver::Reap();
  on_channel_failed_ = nullptr;
  on_answer_created_ = nullptr;
}

}  // namespace ipc_p2p::biz
