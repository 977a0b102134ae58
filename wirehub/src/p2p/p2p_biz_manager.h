#pragma once

#include <atomic>

#include "p2p/p2p_biz_service.h"
#include "p2p/p2p_shell_service.h"

namespace ipc_p2p::biz {

/// The process's way into the peer channel service. It, its loop and its services are never
/// destroyed. Init() is for one thread; afterwards the rest is for any.
class P2PBizManager {
 public:
  static P2PBizManager* GetInstance();

  /// Starts the "p2p_biz" loop. Later calls change nothing. Returns true.
  bool Init(std::unique_ptr<P2PMessageService> message_service,
            std::unique_ptr<P2PShellService> shell_service);
  /// In a child forked after Init(), whose loop stayed behind with the parent's thread, starts a loop
  /// and a biz service of its own; the inherited ones are kept untouched. For one thread at a time,
  /// before anything of the child uses the biz service.
  void RestartAfterFork(std::unique_ptr<P2PMessageService> message_service);
  /// There is no way back.
  void UnInit() {}
  bool HasInitialized() const { return initialized_; }

  /// Null before Init().
  P2PBizService* GetBizService() const { return biz_service_.get(); }
  P2PShellService* GetShellService() const { return P2PShellService::GetInstance(); }
  net::EventLoop* GetLoop() const { return loop_.get(); }

 private:
  std::atomic<bool> initialized_{false};
  std::shared_ptr<net::EventLoop> loop_;
  std::unique_ptr<P2PBizService> biz_service_;
};

}  // namespace ipc_p2p::biz
