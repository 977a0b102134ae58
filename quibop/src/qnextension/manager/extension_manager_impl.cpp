#include "qnextension/container/object_container.h"
#include "qnextension/log/log_service.h"
#include "qnextension/manager/turn.h"
#include "quibop/extension_manager.h"
#include "quibop/extension_service.h"

namespace qnextension {

QNExtensionManagerImpl::QNExtensionManagerImpl()
    : object_containter_impl_(ObjectContainer::GetInstance()),
      extension_service_impl_(QNExtensionService::GetInstance()) {}

void QNExtensionManagerImpl::SetFoundationVersion(const std::string& version) {
  const std::lock_guard lock(extension_service_mutex_);
  extension_service_impl_->SetFoundationVersion(version);
}

bool QNExtensionManagerImpl::SetSecKey(const std::string& sec_key) {
  const std::lock_guard lock(extension_service_mutex_);
  return extension_service_impl_->SetSecKey(sec_key);
}

bool QNExtensionManagerImpl::Load() {
  const std::lock_guard lock(extension_service_mutex_);
  return extension_service_impl_->LoadAllExtensionInfos();
}

bool QNExtensionManagerImpl::Unload() {
  const std::lock_guard lock(extension_service_mutex_);
  return extension_service_impl_->UnloadAllExtensionInfos();
}

bool QNExtensionManagerImpl::GetExtension(const std::string& extensionPointId, void** pExtension) {
  Log("extension manager impl - get extension by extension point id:%s", extensionPointId);
  if (!pExtension) return false;
  *pExtension = nullptr;
  std::vector<void*> objects;
  if (!CreateExtensionsOfPoint(extensionPointId, /*first_only=*/true, objects)) {
    return Fail(
        "extension manager impl - get extension by extension point id failed, because of get extension list "
        "failed");
  }
  Log("extension manager impl - get extension list first item");
  *pExtension = objects.front();
  return Succeed("extension manager impl - get extension by extension point id success");
}

bool QNExtensionManagerImpl::GetExtensionList(const std::string& extensionPointId,
                                              std::vector<void*>& extensionVector) {
  return CreateExtensionsOfPoint(extensionPointId, /*first_only=*/false, extensionVector);
}

bool QNExtensionManagerImpl::CreateExtensionsOfPoint(const std::string& point_id, bool first_only,
                                                     std::vector<void*>& objects) {
  constexpr char kFailed[] =
      "extension manager impl - get extension list by extension point id failed, because of %s";
  Log("extension manager impl - get extension list by extension point id:%s", point_id);
  std::vector<Extension*> records;
  if (const std::lock_guard lock(extension_service_mutex_);
      !extension_service_impl_->GetExtensionInfosByExntensionPointID(point_id, records)) {
    return Fail(kFailed, "extension infos are not founded");
  }
  for (Extension* record : records) {
    void* object = nullptr;
    if (!CreateExtensionInstance(record, &object)) continue;
    objects.push_back(object);
    if (first_only) break;
  }
  if (objects.empty()) return Fail(kFailed, "extension vector empty");
  return Succeed("extension manager impl - get extension list by extension point id success");
}

bool QNExtensionManagerImpl::GetExtensionById(const std::string& extensionId, void** pExtension) {
  constexpr char kFailed[] = "extension manager impl - get extension by extension id failed, because of %s";
  Log("extension manager impl - get extension by extension id:%s", extensionId);
  if (!pExtension) return false;
  *pExtension = nullptr;
  Extension* record = nullptr;
  if (const std::lock_guard lock(extension_service_mutex_);
      !extension_service_impl_->GetExtensionInfoByID(extensionId, &record)) {
    return Fail(kFailed, "extension info is not founded");
  }
  if (!CreateExtensionInstance(record, pExtension)) return Fail(kFailed, "create extension instance failed");
  return Succeed("extension manager impl - get extension by extension id success");
}

bool QNExtensionManagerImpl::RegisterExtension(const InstanceCreateFunction& instance_creator,
                                               const std::string& clsid, bool isSingleton) {
  const Turn turn(object_containter_impl_);
  return object_containter_impl_->Register(instance_creator, clsid, isSingleton);
}

bool QNExtensionManagerImpl::unRegisterExtension(const std::string& clsid) {
  const Turn turn(object_containter_impl_);
  return object_containter_impl_->UnRegister(clsid);
}

bool QNExtensionManagerImpl::RegisterLogger(IQNExtensionLogger* logger) {
  if (!logger)
    return Fail("extension manager impl - register logger failed, because of logger pointer is nullptr");
  logger_ptr_ = logger;
  return Succeed("extension manager impl - register logger success");
}

void QNExtensionManagerImpl::GetRegistedLogger(IQNExtensionLogger** ppv) {
  if (!logger_ptr_ || !ppv) return;
  *ppv = logger_ptr_;
  Log("extension manager impl - get registed logger success");
}

void QNExtensionManagerImpl::SetLibFileVerifyEnable(bool enable) { enableLibFileVerify_ = enable; }

void QNExtensionManagerImpl::SetSignVerifyEnable(bool enable) { enableSignVerify_ = enable; }

}  // namespace qnextension
