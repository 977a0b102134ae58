#include "wirehub/registry.h"
#include "wirehub/runtime_manager.h"
#include "wirehub/wirehub.h"

namespace wirehub {

const char kIPCEndpoint[] = "mirelo_ipc_endpoint";

namespace {

bool CanCreate(const char* name, const char* self_id, const char* peer_id, int port, const void* out) {
  return name && self_id && peer_id && port >= 1 && out && RuntimeManager::GetInstance()->IsRunning();
}

template <class Interface>
int HandOut(const wirehub_refptr<Interface>& object, Interface** out) {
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
  if (!wirehub::CanCreate(host_name, self_id, peer_id, port, out)) return 0;
  auto* const manager = wirehub::ServiceHostManager::GetInstance();
  return wirehub::HandOut(manager->GetServiceHost(host_name, self_id, peer_id, biz_type, port, observer),
                          out);
}

int CreateServiceInvoker(const char* host_name, const char* self_id, const char* peer_id, int biz_type,
                         int port, wirehub::IServiceInvokerObserver* observer,
                         wirehub::IServiceInvoker** out) {
  if (!wirehub::CanCreate(host_name, self_id, peer_id, port, out)) return 0;
  auto* const manager = wirehub::ServiceInvokerManager::GetInstance();
  return wirehub::HandOut(manager->GetServiceInvoker(host_name, self_id, peer_id, biz_type, port, observer),
                          out);
}

void DestroyServiceHost(wirehub::IServiceHost* host) {
  wirehub::ServiceHostManager::GetInstance()->DestroyServiceHost(host);
}

void DestroyServiceInvoker(wirehub::IServiceInvoker* invoker) {
  wirehub::ServiceInvokerManager::GetInstance()->DestroyServiceInvoker(invoker);
}
