// The side of P2PBizService that dials.

#include "p2p/base/logging.h"
#include "p2p/p2p_biz_service.h"

namespace ipc_p2p::biz {

void P2PBizService::CreateP2POfferChannel(const std::string& remote_candidates, const std::string& session_id,
                                          const std::string& self_id, const std::string& peer_id,
                                          const idl::P2PBizMeta& biz_meta, const P2PChannelOption& option,
                                          const OfferCreatedFunction& on_offer_created,
                                          const OfferFailedFunction& on_offer_failed,
                                          const ConnectedFunction& on_connected,
                                          const OfferChannelFailedFunction& on_failed) {
  if (self_id.empty() || peer_id.empty() || !on_connected || !on_failed) {
    P2P_LOG(Error) << "[p2p_biz_service] CreateP2POfferChannel invalid args self_uid:" << self_id
                   << " peer_uid:" << peer_id;
    return;
  }
  const std::string id = session_id.empty() ? AllocateSessionId(self_id, peer_id) : session_id;
  if (id.empty()) return on_failed(kErrorNoSessionId);

  const idl::P2POffer draft{{self_id, peer_id, id, biz_meta, ""}};
  const auto task =
      std::make_shared<OfferTask>(loop_, id, on_offer_created, on_offer_failed, on_connected, on_failed,
                                  [this](const idl::P2POffer& offer) { OnCreateOfferChannelTimeout(offer); });
  RunInLoop([=] { DoCreateP2POfferChannel(remote_candidates, draft, option, task); });
}

void P2PBizService::DoCreateP2POfferChannel(const std::string& remote_candidates, const idl::P2POffer& draft,
                                            const P2PChannelOption& option,
                                            const std::shared_ptr<OfferTask>& task) {
  P2P_LOG(Info) << "[p2p_biz_service] DoCreateP2POfferChannel session_id:" << draft.session_id
                << " self_uid:" << draft.sender << " peer_uid:" << draft.recipient
                << " biz_meta_biz_type:" << draft.biz_meta.biz_type
                << " biz_meta_msg_type:" << draft.biz_meta.msg_type
                << " option_service_on_port:" << option.service_on_port
                << " option_port_timeout:" << option.port_timeout_ms;
  const auto displace = [](OfferTask& loser) { loser.NotifyCreateChannelFailure(kErrorClosed); };
  ReapPendingOfferTask(draft.session_id, displace);
  // The displaced task's owner may have retried at once, and then it keeps the session.
  if (!pending_offer_tasks_.emplace(draft.session_id, task).second) return displace(*task);

  task->StartWithTimeout(option.port_timeout_ms);
  channel_service_->CreateOffer(
      draft.session_id, draft.sender, draft.recipient, draft.biz_meta, option,
      [=](const idl::P2POffer& offer) { OnCreateOfferSucces(remote_candidates, offer); },
      [this](const idl::P2POffer& offer, int error) { OnCreateOfferFailure(offer, error); });
}

void P2PBizService::OnCreateOfferSucces(const std::string& remote_candidates, const idl::P2POffer& offer) {
  const auto task = FindPendingOfferTask(offer.session_id);
  if (!task) {
    LogMissingTask("OnCreateOfferSucces", offer.session_id);
    return channel_service_->CloseOfferChannel(offer.session_id);
  }
  P2P_LOG(Info) << "[p2p_biz_service] OnCreateOfferSucces session_id:" << offer.session_id
                << " offer_biz_type:" << offer.biz_meta.biz_type
                << " offer_msg_type:" << offer.biz_meta.msg_type << " offer_candidates:" << offer.candidates
                << " start send offer";

  // Nobody signals, so the peer's answer is made up here. It is always queued, to come after the
  // report below, and must not reach a task that has taken the session over in the meantime.
  idl::P2PAnswer answer = idl::AnswerTo(offer, kAnswerAccepted, 0);
  answer.candidates = remote_candidates;
  RunInLoop(
      [=] {
        const auto current = FindPendingOfferTask(answer.session_id);
        if (!current || current == task) OnReceiveAnswer(message_service(), answer);
      },
      true);
  task->NotifyCreateOfferSuccess(offer);
}

void P2PBizService::OnCreateOfferFailure(const idl::P2POffer& offer, int error_code) {
  const bool found = ReapPendingOfferTask(offer.session_id, [&](OfferTask& task) {
    P2P_LOG(Error) << "[p2p_biz_service] OnCreateOfferFailure session_id:" << offer.session_id
                   << " error_code:" << error_code;
    task.NotifyCreateOfferFailure(offer, error_code);
  });
  if (!found) LogMissingTask("OnCreateOfferFailure", offer.session_id);
  CloseUnclaimedOfferChannel(offer.session_id);
}

void P2PBizService::OnReceiveAnswer(P2PMessageService* source, const idl::P2PAnswer& answer) {
  if (!OnLoop()) return RunInLoop([=] { OnReceiveAnswer(source, answer); });
  if (!answer.IsValid()) {
    P2P_LOG(Error) << "[p2p_biz_service] OnReceiveOffer invalid answer" << Describe(answer);
    return;
  }
  const auto handler = GetHandler(answer.biz_meta.biz_type);
  if (!handler) {
    P2P_LOG(Error) << "[p2p_biz_service] OnReceiveAnswer" << Describe(answer)
                   << " can not find the biz_handler";
    return;
  }
  const std::string fields = Describe(answer) + " answer_result_code:" + std::to_string(answer.result_code) +
                             " answer_reason_code:" + std::to_string(answer.reason_code);
  const auto task = FindPendingOfferTask(answer.session_id);
  if (!task) {
    P2P_LOG(Error) << "[p2p_biz_service] OnReceiveAnswer can not find offer task" << fields;
    return;
  }
  P2P_LOG(Info) << "[p2p_biz_service] OnReceiveAnswer" << fields;
  task->answer_ = answer;
  handler->OnReceiveAnswer(this, answer, [this, offer = task->offer_](const idl::P2PAnswer& response, bool) {
    OnAnswerResponse(offer, response, false);
  });
}

void P2PBizService::OnAnswerResponse(const idl::P2POffer& offer, const idl::P2PAnswer& answer, bool flag) {
  if (!OnLoop()) return RunInLoop([=] { OnAnswerResponse(offer, answer, flag); });
  P2P_LOG(Info) << "[p2p_biz_service] OnAnswerResponse" << Parties(answer)
                << " answer_result_code:" << answer.result_code;
  const auto task = FindPendingOfferTask(answer.session_id);
  if (!task) {
    P2P_LOG(Error) << "[p2p] P2PBizService::OnAnswerResponse can not find task" << Parties(answer)
                   << " answer_result_code:" << answer.result_code;
    return channel_service_->CloseOfferChannel(answer.session_id);
  }
  // A task without an answer is a successor; this response was meant for the one before it.
  if (!task->answer_) return;
  if (answer.result_code == kAnswerAccepted) {
    return channel_service_->CreateOfferChannel(task->offer_, *task->answer_);
  }
  P2P_LOG(Error) << "[p2p_biz_service] OnAnswerResponse create channel failure session_id:"
                 << answer.session_id;
  OnCreateOfferChannelFailure(channel_service_.get(), task->offer_, kErrorAnswerNotAccepted);
}

void P2PBizService::OnCreateOfferChannelSuccess(P2PChannelService* service, const AdapterPtr& adapter) {
  const std::string& id = adapter->offer_.session_id;
  P2P_LOG(Info) << "[p2p_biz_service] OnCreateOfferChannelSuccess session_id:" << id;
  if (!ReapPendingOfferTask(id, [&](OfferTask& task) { task.NotifyCreateChannelSuccess(adapter); })) {
    LogMissingTask("OnCreateOfferChannelSuccess ", id);
    service->CloseOfferChannel(id);
  }
}

void P2PBizService::OnCreateOfferChannelFailure(P2PChannelService*, const idl::P2POffer& offer,
                                                int error_code) {
  P2P_LOG(Error) << "[p2p_biz_service] OnCreateOfferChannelFailure session_id:" << offer.session_id
                 << " error_code:" << error_code;
  FailOffer("OnCreateOfferChannelFailure", offer.session_id, error_code);
}

void P2PBizService::OnCreateOfferChannelTimeout(const idl::P2POffer& offer) {
  P2P_LOG(Info) << "[p2p_biz_service] OnCreateOfferChannelTimeout session_id:" << offer.session_id;
  FailOffer("OnCreateOfferChannelTimeout", offer.session_id, kErrorTimeout);
}

void P2PBizService::CloseOfferChannel(const std::string& session_id) {
  if (!OnLoop()) return RunInLoop([=] { CloseOfferChannel(session_id); });
  P2P_LOG(Info) << "[p2p_biz_service] CloseOfferChannel session_id:" << session_id;
  FailOffer("CloseOfferChannel", session_id, kErrorClosed);
}

// The id is a copy: the caller's may live in the task that is reaped here.
void P2PBizService::FailOffer(const char* operation, std::string session_id, int error_code) {
  const bool found =
      ReapPendingOfferTask(session_id, [=](OfferTask& task) { task.NotifyCreateChannelFailure(error_code); });
  if (!found) LogMissingTask(operation, session_id);
  CloseUnclaimedOfferChannel(session_id);
}

// A failure report may have started a new attempt, whose channel is now the one filed.
void P2PBizService::CloseUnclaimedOfferChannel(const std::string& session_id) {
  if (!FindPendingOfferTask(session_id)) channel_service_->CloseOfferChannel(session_id);
}

std::shared_ptr<P2POfferTaskObserver> P2PBizService::FindPendingOfferTask(
    const std::string& session_id) const {
  const auto entry = pending_offer_tasks_.find(session_id);
  return entry == pending_offer_tasks_.end() ? nullptr : entry->second;
}

bool P2PBizService::ReapPendingOfferTask(const std::string& session_id,
                                         const std::function<void(OfferTask&)>& last_report) {
  P2P_LOG(Info) << "[p2p_biz_service] ReapPendingOfferTask session_id:" << session_id;
  return Reap(pending_offer_tasks_, session_id, last_report);
}

}  // namespace ipc_p2p::biz
