#include "p2p/p2p_biz_service.h"

#include "p2p/base/logging.h"
#include "p2p/net/event_loop.h"
#include "p2p/p2p_shell_service.h"

namespace ipc_p2p::biz {

P2PBizService::P2PBizService(net::EventLoop& loop, std::unique_ptr<P2PMessageService> message_service,
                             std::unique_ptr<P2PChannelService> channel_service)
    : loop_(loop),
      loop_check_(std::make_shared<P2PLoopCheck>(loop)),
      message_service_(std::move(message_service)),
      channel_service_(std::move(channel_service)) {
  message_service_->delegate_ = this;
  channel_service_->delegate = this;
}

bool P2PBizService::RegisterHandler(const std::shared_ptr<P2PBizHandler>& handler) {
  if (!handler) {
    P2P_LOG(Error) << "[p2p_biz_service] RegisterHandler with invalid handler";
    return false;
  }
  const int biz_type = handler->GetBizType();
  P2P_LOG(Info) << "[p2p_biz_service] RegisterHandler biz_type:" << biz_type;
  const std::lock_guard lock(handlers_mutex_);
  return handlers_.emplace(biz_type, handler).second;
}

bool P2PBizService::RemoveHandler(int biz_type) {
  P2P_LOG(Info) << "[p2p_biz_service] RemoveHandler biz_type:" << biz_type;
  const std::lock_guard lock(handlers_mutex_);
  return handlers_.erase(biz_type) != 0;
}

void P2PBizService::RemoveAllHandler() {
  P2P_LOG(Info) << "[p2p_biz_service] RemoveAllHandler";
  const std::lock_guard lock(handlers_mutex_);
  handlers_.clear();
}

bool P2PBizService::HasRegistered(int biz_type) const { return GetHandler(biz_type) != nullptr; }

std::shared_ptr<P2PBizHandler> P2PBizService::GetHandler(int biz_type) const {
  const std::lock_guard lock(handlers_mutex_);
  const auto entry = handlers_.find(biz_type);
  return entry == handlers_.end() ? nullptr : entry->second;
}

std::string P2PBizService::AllocateSessionId(const std::string& self_id, const std::string& peer_id) {
  const std::string guid = P2PShellService::GetInstance()->NewGuid();
  if (self_id.empty() || peer_id.empty() || guid.empty()) return "";
  return self_id + "_" + guid + "_" + peer_id;
}

void P2PBizService::CloseAllP2PChannel() {
  RunInLoop([this] { channel_service_->CloseAllChannel(); });
}

void P2PBizService::OnCheckLoopBusy() { P2P_LOG(Warning) << "[p2p_biz_service] OnCheckLoopBusy"; }

bool P2PBizService::OnLoop() const { return loop_.IsLoopThread(); }

void P2PBizService::RunInLoop(std::function<void()> task, bool force_queue) {
  loop_.RunInLoop(std::move(task), force_queue);
}

std::string P2PBizService::Parties(const idl::P2PSessionRecord& record) {
  return " session_id:" + record.session_id + " sender:" + record.sender + " recipient:" + record.recipient;
}

std::string P2PBizService::Describe(const idl::P2PSessionRecord& record) {
  return Parties(record) + " biz_type:" + std::to_string(record.biz_meta.biz_type) +
         " msg_type:" + std::to_string(record.biz_meta.msg_type);
}

void P2PBizService::LogMissingTask(const char* operation, const std::string& session_id) {
  P2P_LOG(Warning) << "[p2p_biz_service] " << operation << " can not find task session_id:" << session_id;
}

}  // namespace ipc_p2p::biz
