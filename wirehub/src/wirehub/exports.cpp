#include "wirehub/registry.h"
#include "wirehub/runtime_manager.h"
#include "wirehub/wirehub.h"

namespace wirehub {

const char kIPCEndpoint[] = "mirelo_ipc_endpoint";

namespace {

template <class Manager, class Observer, class Interface>
int Create(const char* name, const char* self_id, const char* peer_id, int biz_type, int port,
           Observer* observer, Interface** out) {
  if (!out || !name || !self_id || !peer_id || port < 1) return 0;
  if (!RuntimeManager::GetInstance()->IsRunning()) return 0;
  const auto object = Manager::GetInstance()->GetOrCreate(name, self_id, peer_id, biz_type, port, observer);
  if (!object) return 0;
  object->AddRef();
  *out = object.get();
  return 1;
}

}  // namespace
}  // namespace wirehub

int InitWireHubRuntime(wirehub::LogCallback log) {
  wirehub::RuntimeManager::GetInstance()->Init(log);
  return 1;
}

int CreateServiceHost(const char* host_name, const char* self_id, const char* peer_id, int biz_type, int port,
                      wirehub::IServiceHostObserver* observer, wirehub::IServiceHost** out) {
  return wirehub::Create<wirehub::ServiceHostManager>(host_name, self_id, peer_id, biz_type, port, observer,
                                                      out);
}

int CreateServiceInvoker(const char* host_name, const char* self_id, const char* peer_id, int biz_type,
                         int port, wirehub::IServiceInvokerObserver* observer,
                         wirehub::IServiceInvoker** out) {
  return wirehub::Create<wirehub::ServiceInvokerManager>(host_name, self_id, peer_id, biz_type, port,
                                                         observer, out);
}

void DestroyServiceHost(wirehub::IServiceHost* host) {
  wirehub::ServiceHostManager::GetInstance()->Destroy(host);
}

void DestroyServiceInvoker(wirehub::IServiceInvoker* invoker) {
  wirehub::ServiceInvokerManager::GetInstance()->Destroy(invoker);
}
