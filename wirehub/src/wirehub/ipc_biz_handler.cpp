#include "wirehub/ipc_biz_handler.h"

#include "p2p/net/event_loop.h"
#include "p2p/p2p_biz_manager.h"
#include "wirehub/session_gate.h"

namespace wirehub {

namespace biz = ipc_p2p::biz;

biz::P2PBizService& IPCBizHandler::BizService() {
  return *biz::P2PBizManager::GetInstance()->GetBizService();
}

void IPCBizHandler::Post(std::function<void()> job) {
  biz::P2PBizManager::GetInstance()->GetLoop()->RunInLoop(std::move(job), true);
}

biz::P2PChannelOption IPCBizHandler::ChannelOption(int port, int port_timeout_ms) {
  biz::P2PChannelOption option;
  option.port_timeout_ms = port_timeout_ms;
  option.handshake_timeout_ms = 5000;
  option.connect_timeout_ms = 5000;
  option.reserved_value = 1;
  option.service_on_port = port;
  option.port_range_count = biz::kMaxPortRangeCount;
  return option;
}

ipc_p2p::idl::P2PBizMeta IPCBizHandler::BizMeta() const {
  ipc_p2p::idl::P2PBizMeta meta;
  meta.biz_type = biz_type_;
  return meta;
}

bool IPCBizHandler::Register(const std::shared_ptr<P2PBizHandler>& self) {
  if (!is_registered_) is_registered_ = BizService().RegisterHandler(self);
  return is_registered_;
}

void IPCBizHandler::Unregister() {
  if (std::exchange(is_registered_, false)) BizService().RemoveHandler(biz_type_);
}

void IPCBizHandler::HoldSession() {
  if (!holds_gate_.exchange(true)) SessionGate::Instance().Hold(peer_id_, biz_type_);
}

void IPCBizHandler::ReleaseSession() {
  if (holds_gate_.exchange(false)) SessionGate::Instance().Release(peer_id_, biz_type_);
}

bool IPCBizHandler::WaitsForSession(std::function<void()> retry) const {
  return SessionGate::Instance().Defers(peer_id_, biz_type_, [retry = std::move(retry)] { Post(retry); });
}

}  // namespace wirehub
