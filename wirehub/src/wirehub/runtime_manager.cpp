#include "wirehub/runtime_manager.h"

#include "p2p/base/logging.h"
#include "p2p/net/event_loop.h"
#include "p2p/p2p_biz_manager.h"
#include "wirehub/ipc_shell_service.h"

namespace wirehub {
namespace {

namespace logging = ipc_p2p::logging;
using ipc_p2p::biz::P2PBizManager;

// Written once, before the adapter that reads it is installed.
LogCallback g_logger_output = nullptr;

void WriteLogMessageAdapter(int level, const char* file, int line, unsigned long prefix_length,
                            const std::string& text) {
  if (g_logger_output) g_logger_output(level, file, line, prefix_length, text.c_str());
}

}  // namespace

void RuntimeManager::Init(LogCallback log) {
  std::call_once(initialized_, [log] {
    g_logger_output = log;
    logging::SetMinLogLevel(logging::kLogWarning);
    if (P2PBizManager::GetInstance()->HasInitialized()) return;
    logging::SetWriteLogMessageAdapter(WriteLogMessageAdapter);
    P2PBizManager::GetInstance()->Init(std::make_unique<ipc_p2p::biz::FakeMessageService>(),
                                       std::make_unique<P2PFileShellService>());
  });
}

bool RuntimeManager::IsRunning() const {
  const P2PBizManager* const manager = P2PBizManager::GetInstance();
  return manager->HasInitialized() && manager->GetLoop()->IsRunning();
}

}  // namespace wirehub
