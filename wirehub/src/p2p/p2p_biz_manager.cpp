#include "p2p/p2p_biz_manager.h"

#include "p2p/net/event_loop.h"
#include "p2p/p2p_generic_channel_service.h"

namespace ipc_p2p::biz {

P2PBizManager* P2PBizManager::GetInstance() {
  static auto* const instance = new P2PBizManager;
  return instance;
}

void P2PBizManager::RestartAfterFork(std::unique_ptr<P2PMessageService> message_service) {
  if (!initialized_ || !loop_->IsInherited()) return;
  // Destroying them would run what the parent's thread was in the middle of.
  new std::shared_ptr<net::EventLoop>(std::move(loop_));
  biz_service_.release();
  loop_ = net::EventLoopManager::GetInstance()->Start("p2p_biz");
  biz_service_ = std::make_unique<P2PBizService>(*loop_, std::move(message_service),
                                                 std::make_unique<P2PGenericChannelService>(*loop_));
}

bool P2PBizManager::Init(std::unique_ptr<P2PMessageService> message_service,
                         std::unique_ptr<P2PShellService> shell_service) {
  if (initialized_) return true;
  P2PShellService::SetInstance(std::move(shell_service));
  loop_ = net::EventLoopManager::GetInstance()->Start("p2p_biz");
  biz_service_ = std::make_unique<P2PBizService>(*loop_, std::move(message_service),
                                                 std::make_unique<P2PGenericChannelService>(*loop_));
  initialized_ = true;
  return true;
}

}  // namespace ipc_p2p::biz
