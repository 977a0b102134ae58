#include "qnextension/manager/manager_facade.h"

#include "qnextension/log/log_service.h"

namespace qnextension {

QNExtensionManager* QNExtensionManager::GetInstance() {
  static QNExtensionManager instance;
  return &instance;
}

bool QNExtensionManager::Attach(IQNExtensionManager* extension_manager) {
  if (!extension_manager) return manager() == nullptr;
  IQNExtensionManager* none = nullptr;
  impl_.compare_exchange_strong(none, extension_manager);

  IQNExtensionLogger* logger = nullptr;
  if (auto* known = dynamic_cast<QNExtensionManagerImpl*>(extension_manager))
    known->GetRegistedLogger(&logger);
  if (logger) QNExtensionLogService::GetInstance()->RegisterLogger(logger);
  return true;
}

bool QNExtensionManager::IsAttached(const std::string& operation) const {
  return manager() ||
         Fail("extension manager %s failed, because of extension manager impl is null", operation);
}

void QNExtensionManager::SetFoundationVersion(const std::string& version) {
  if (IsAttached("set foundation version (" + version + ")")) manager()->SetFoundationVersion(version);
}

bool QNExtensionManager::Load() { return IsAttached("load") && manager()->Load(); }

bool QNExtensionManager::Unload() { return IsAttached("unload") && manager()->Unload(); }

bool QNExtensionManager::GetExtension(const std::string& extensionPointId, void** pExtension) {
  return IsAttached("get extension by extension point id") &&
         manager()->GetExtension(extensionPointId, pExtension);
}

bool QNExtensionManager::GetExtensionList(const std::string& extensionPointId,
                                          std::vector<void*>& extensionVector) {
  return IsAttached("get extension list by extension point id") &&
         manager()->GetExtensionList(extensionPointId, extensionVector);
}

bool QNExtensionManager::GetExtensionById(const std::string& extensionId, void** pExtension) {
  return IsAttached("get extension by extension id") && manager()->GetExtensionById(extensionId, pExtension);
}

bool QNExtensionManager::RegisterExtension(const InstanceCreateFunction& instance_creator,
                                           const std::string& clsid, bool isSingleton) {
  return IsAttached("register extension") &&
         manager()->RegisterExtension(instance_creator, clsid, isSingleton);
}

bool QNExtensionManager::unRegisterExtension(const std::string& clsid) {
  return IsAttached("unregister extension") && manager()->unRegisterExtension(clsid);
}

}  // namespace qnextension
