#pragma once

#include <map>
#include <mutex>

#include "p2p/p2p_loop_check.h"
#include "p2p/p2p_message_service.h"
#include "p2p/p2p_task_observer.h"

namespace ipc_p2p::biz {

/// Conducts the exchange of offers and answers, and keeps one task per session and side until its
/// channel is up or has failed. The public functions may be called from any thread and move
/// themselves to the loop, where all callbacks run. Only the handlers are guarded by a mutex.
class P2PBizService : public P2PMessageService::Delegate, public P2PChannelService::Delegate {
 public:
  P2PBizService(net::EventLoop& loop, std::unique_ptr<P2PMessageService> message_service,
                std::unique_ptr<P2PChannelService> channel_service);

  /// False when the biz type already has a handler, which then stays.
  bool RegisterHandler(const std::shared_ptr<P2PBizHandler>& handler);
  bool RemoveHandler(int biz_type);
  void RemoveAllHandler();
  bool HasRegistered(int biz_type) const;
  std::shared_ptr<P2PBizHandler> GetHandler(int biz_type) const;

  /// Dials `remote_candidates` and ends in `on_connected` or `on_failed`. An empty session id is
  /// replaced by a new one; a pending task of the same session fails with kErrorClosed. With an
  /// empty self id, peer id or result function nothing is called.
  void CreateP2POfferChannel(const std::string& remote_candidates, const std::string& session_id,
                             const std::string& self_id, const std::string& peer_id,
                             const idl::P2PBizMeta& biz_meta, const P2PChannelOption& option,
                             const OfferCreatedFunction& on_offer_created,
                             const OfferFailedFunction& on_offer_failed,
                             const ConnectedFunction& on_connected,
                             const OfferChannelFailedFunction& on_failed);
  std::string AllocateSessionId(const std::string& self_id, const std::string& peer_id);
  void CloseOfferChannel(const std::string& session_id);
  void OnReceiveAnswer(P2PMessageService* source, const idl::P2PAnswer& answer) override;

  void OnReceiveOffer(P2PMessageService* source, const idl::P2POffer& offer) override;
  void OnOffeAccept(const idl::P2POffer& offer, const idl::P2PBizMeta& biz_meta,
                    const P2PChannelOption& option, int result_code, int reason_code,
                    ConnectedFunction on_connected, AnswerChannelFailedFunction on_failed,
                    AnswerCreatedFunction on_answer_created);
  void OnOfferReject(const idl::P2POffer& offer, int result_code, int reason_code);
  void CloseAnswerChannel(const std::string& session_id);

  void CloseAllP2PChannel();
  void OnCheckLoopBusy();
  P2PMessageService* message_service() const { return message_service_.get(); }

 private:
  using OfferTask = P2POfferTaskObserver;
  using AnswerTask = P2PAnswerTaskObserver;
  template <class Task>
  using Tasks = std::map<std::string, std::shared_ptr<Task>>;

  static constexpr char kLogSource[] = "src/p2p/p2p_biz_service";

  bool OnLoop() const;
  void RunInLoop(std::function<void()> task, bool force_queue = false);

  // p2p_biz_service_offer.cpp
  void DoCreateP2POfferChannel(const std::string& remote_candidates, const idl::P2POffer& draft,
                               const P2PChannelOption& option, const std::shared_ptr<OfferTask>& task);
  void OnCreateOfferSucces(const std::string& remote_candidates, const idl::P2POffer& offer);
  void OnCreateOfferFailure(const idl::P2POffer& offer, int error_code);
  void OnAnswerResponse(const idl::P2POffer& offer, const idl::P2PAnswer& answer, bool flag);
  void OnCreateOfferChannelSuccess(P2PChannelService*, const AdapterPtr& adapter) override;
  void OnCreateOfferChannelFailure(P2PChannelService*, const idl::P2POffer& offer, int error_code) override;
  void OnCreateOfferChannelTimeout(const idl::P2POffer& offer);
  void FailOffer(const char* operation, std::string session_id, int error_code);
  void CloseUnclaimedOfferChannel(const std::string& session_id);
  std::shared_ptr<OfferTask> FindPendingOfferTask(const std::string& session_id) const;
  bool ReapPendingOfferTask(const std::string& session_id,
                            const std::function<void(OfferTask&)>& last_report);

  // p2p_biz_service_answer.cpp
  idl::P2PAnswer CreateUnsportAnswer(const idl::P2POffer& offer);
  idl::P2PAnswer CreateFailiedAnswer(const idl::P2POffer& offer, int result_code, int reason_code);
  void OnCreateAnswerSucces(const idl::P2PAnswer& answer);
  void OnCreateAnswerFailure(const idl::P2POffer& offer, int port, int error_code);
  void OnCreateAnswerChannelSuccess(P2PChannelService*, const AdapterPtr& adapter) override;
  void OnCreateAnswerChannelFailure(P2PChannelService*, const idl::P2POffer& offer,
                                    const idl::P2PAnswer& answer, int error_code) override;
  void OnCreateAnswerChannelTimeout(const idl::P2POffer& offer);
  void FailAnswer(const char* operation, std::string session_id, int error_code);
  void CloseUnclaimedAnswerChannel(const std::string& session_id);
  std::shared_ptr<AnswerTask> FindPendingAnswerTask(const std::string& session_id) const;
  bool ReapPendingAnswerTask(const std::string& session_id,
                             const std::function<void(AnswerTask&)>& last_report);

  /// The task leaves its table before its last report, which may file a new one in its place.
  template <class Task>
  static bool Reap(Tasks<Task>& tasks, const std::string& session_id,
                   const std::function<void(Task&)>& last_report) {
    const auto node = tasks.extract(session_id);
    if (!node) return false;
    if (last_report) last_report(*node.mapped());
    node.mapped()->Reap();
    return true;
  }

  // Runs of log fields.
  static std::string Parties(const idl::P2PSessionRecord& record);
  static std::string Describe(const idl::P2PSessionRecord& record);
  static void LogMissingTask(const char* operation, const std::string& session_id);

  net::EventLoop& loop_;
  const std::shared_ptr<P2PLoopCheck> loop_check_;
  mutable std::recursive_mutex handlers_mutex_;
  std::map<int, std::shared_ptr<P2PBizHandler>> handlers_;
  const std::unique_ptr<P2PMessageService> message_service_;
  const std::unique_ptr<P2PChannelService> channel_service_;
  Tasks<OfferTask> pending_offer_tasks_;
  Tasks<AnswerTask> pending_answer_tasks_;
};

}  // namespace ipc_p2p::biz
