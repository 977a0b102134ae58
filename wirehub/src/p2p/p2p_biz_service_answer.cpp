// The side of P2PBizService that listens.

#include "p2p/base/logging.h"
#include "p2p/p2p_biz_service.h"

namespace ipc_p2p::biz {
namespace {

std::function<void(P2PAnswerTaskObserver&)> FailWith(int error_code) {
  return [=](auto& task) { task.NotifyFailure(task.option_.service_on_port, error_code); };
}

}  // namespace

void P2PBizService::OnReceiveOffer(P2PMessageService* source, const idl::P2POffer& offer) {
  if (!OnLoop()) return RunInLoop([=] { OnReceiveOffer(source, offer); });
  if (!offer.IsValid()) {
    P2P_LOG(Error) << "[p2p_biz_service] OnReceiveOffer invalid offer" << Describe(offer);
    return;
  }
  const auto handler = GetHandler(offer.biz_meta.biz_type);
  if (!handler) {
    P2P_LOG(Error) << "[p2p_biz_service] OnReceiveOffer" << Describe(offer)
                   << " can not find handler or not enable response the unsporting answer to peer";
    return source->SendAnswer(CreateUnsportAnswer(offer));
  }
  P2P_LOG(Info) << "[p2p_biz_service] OnReceiveOffer" << Describe(offer);
  handler->OnReceiveOffer(
      this, offer, [this](const auto&... arguments) { OnOffeAccept(arguments...); },
      [this](const auto&... arguments) { OnOfferReject(arguments...); });
}

idl::P2PAnswer P2PBizService::CreateUnsportAnswer(const idl::P2POffer& offer) {
  P2P_LOG(Warning) << "[p2p_biz_service] CreateUnsportAnswer offer_session_id:" << offer.session_id;
  return idl::AnswerTo(offer, kAnswerUnsupported, 0);
}

idl::P2PAnswer P2PBizService::CreateFailiedAnswer(const idl::P2POffer& offer, int result_code,
                                                  int reason_code) {
  P2P_LOG(Warning) << "[p2p_biz_service] CreateFailiedAnswer offer_session_id:" << offer.session_id
                   << " answer_result_code:" << result_code << " reason_code:" << reason_code;
  return idl::AnswerTo(offer, result_code, reason_code);
}

void P2PBizService::OnOfferReject(const idl::P2POffer& offer, int result_code, int reason_code) {
  if (!OnLoop()) return RunInLoop([=] { OnOfferReject(offer, result_code, reason_code); });
  P2P_LOG(Info) << "[p2p_biz_service] OnOfferReject" << Parties(offer)
                << " answer_result_code:" << result_code << " reason_code:" << reason_code;
  message_service_->SendAnswer(CreateFailiedAnswer(offer, result_code, reason_code));
}

void P2PBizService::OnOffeAccept(const idl::P2POffer& offer, const idl::P2PBizMeta& biz_meta,
                                 const P2PChannelOption& option, int result_code, int reason_code,
                                 ConnectedFunction on_connected, AnswerChannelFailedFunction on_failed,
                                 AnswerCreatedFunction on_answer_created) {
  const auto task = std::make_shared<AnswerTask>(
      loop_, offer.session_id, std::move(on_connected), std::move(on_failed),
      [this](const idl::P2POffer& late) { OnCreateAnswerChannelTimeout(late); },
      std::move(on_answer_created));
  task->offer_ = offer;
  task->option_ = option;

  RunInLoop([=] {
    P2P_LOG(Info) << "[p2p_biz_service] OnOffeAccept" << Parties(offer)
                  << " answer_result_code:" << result_code << " reason_code:" << reason_code;
    const auto displace = FailWith(kErrorClosed);
    ReapPendingAnswerTask(offer.session_id, displace);
    // The displaced task's owner may have accepted again at once, and then it keeps the session.
    if (!pending_answer_tasks_.emplace(offer.session_id, task).second) return displace(*task);

    task->StartWithTimeout(option.port_timeout_ms);
    channel_service_->CreateAnswer(
        offer, biz_meta, result_code, reason_code, option,
        [this](const idl::P2PAnswer& answer) { OnCreateAnswerSucces(answer); },
        [this](const auto&... arguments) { OnCreateAnswerFailure(arguments...); });
  });
}

void P2PBizService::OnCreateAnswerSucces(const idl::P2PAnswer& answer) {
  const std::string& id = answer.session_id;
  const auto task = FindPendingAnswerTask(id);
  if (!task) {
    LogMissingTask("OnCreateAnswerSucces", id);
    return channel_service_->CloseAnswerChannel(id);
  }
  P2P_LOG(Info) << "[p2p_biz_service] OnCreateAnswerSucces session_id:" << id
                << " answer_biz_type:" << answer.biz_meta.biz_type
                << " answer_msg_type:" << answer.biz_meta.msg_type
                << " answer_result_code:" << answer.result_code << " answer_candidates:" << answer.candidates
                << " start send answer and create answer channel ";
  task->answer_ = answer;
  task->NotifyCreateAnswerSuccess(answer, task->option_.service_on_port);
  if (FindPendingAnswerTask(id) != task) return;

  if (answer.result_code == kAnswerAccepted) {
    channel_service_->CreateAnswerChannel(task->offer_, answer);
  } else {
    ReapPendingAnswerTask(id, nullptr);
    channel_service_->CloseAnswerChannel(id);
  }
}

void P2PBizService::OnCreateAnswerFailure(const idl::P2POffer& offer, int port, int error_code) {
  P2P_LOG(Error) << "[p2p_biz_service] OnCreateAnswerFailure" << Parties(offer) << " port_number:" << port
                 << " error_code:" << error_code;
  // Logged but not sent: the handler may still succeed on another port.
  CreateFailiedAnswer(offer, error_code, 0);
  const bool found = ReapPendingAnswerTask(offer.session_id,
                                           [=](AnswerTask& task) { task.NotifyFailure(port, error_code); });
  if (!found) {
    P2P_LOG(Error) << "[p2p_biz_service] OnCreateAnswerFailure can not find task" << Parties(offer)
                   << " error_code:" << error_code;
  }
  CloseUnclaimedAnswerChannel(offer.session_id);
}

void P2PBizService::OnCreateAnswerChannelSuccess(P2PChannelService* service, const AdapterPtr& adapter) {
  const std::string& id = adapter->offer_.session_id;
  P2P_LOG(Info) << "[p2p_biz_service] OnCreateAnswerChannelSuccess session_id:" << id;
  if (!ReapPendingAnswerTask(id, [&](AnswerTask& task) { task.NotifySuccess(adapter); })) {
    LogMissingTask("OnCreateAnswerChannelSuccess", id);
    service->CloseAnswerChannel(id);
  }
}

void P2PBizService::OnCreateAnswerChannelFailure(P2PChannelService*, const idl::P2POffer& offer,
                                                 const idl::P2PAnswer& answer, int error_code) {
  P2P_LOG(Error) << "[p2p_biz_service] OnCreateAnswerChannelFailure session_id:" << answer.session_id
                 << " error_code:" << error_code << " offer:" << offer.sender << " answer:" << answer.sender;
  FailAnswer("OnCreateAnswerChannelFailure", answer.session_id, error_code);
}

void P2PBizService::OnCreateAnswerChannelTimeout(const idl::P2POffer& offer) {
  P2P_LOG(Info) << "[p2p_biz_service] OnCreateAnswerChannelTimeout session_id:" << offer.session_id;
  FailAnswer("OnCreateAnswerChannelTimeout", offer.session_id, kErrorTimeout);
}

void P2PBizService::CloseAnswerChannel(const std::string& session_id) {
  if (!OnLoop()) return RunInLoop([=] { CloseAnswerChannel(session_id); });
  P2P_LOG(Info) << "[p2p_biz_service] CloseAnswerChannel session_id:" << session_id;
  FailAnswer("CloseAnswerChannel", session_id, kErrorClosed);
}

// The id is a copy: the caller's may live in the task that is reaped here.
void P2PBizService::FailAnswer(const char* operation, std::string session_id, int error_code) {
  if (!ReapPendingAnswerTask(session_id, FailWith(error_code))) {
    LogMissingTask(operation, session_id);
  }
  CloseUnclaimedAnswerChannel(session_id);
}

// A failure report may have accepted anew, and that channel is now the one filed.
void P2PBizService::CloseUnclaimedAnswerChannel(const std::string& session_id) {
  if (!FindPendingAnswerTask(session_id)) channel_service_->CloseAnswerChannel(session_id);
}

std::shared_ptr<P2PAnswerTaskObserver> P2PBizService::FindPendingAnswerTask(
    const std::string& session_id) const {
  const auto entry = pending_answer_tasks_.find(session_id);
  return entry == pending_answer_tasks_.end() ? nullptr : entry->second;
}

bool P2PBizService::ReapPendingAnswerTask(const std::string& session_id,
                                          const std::function<void(AnswerTask&)>& last_report) {
  P2P_LOG(Info) << "[p2p_biz_service] ReapPendingAnswerTask session_id:" << session_id;
  return Reap(pending_answer_tasks_, session_id, last_report);
}

}  // namespace ipc_p2p::biz
