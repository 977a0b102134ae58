#include "qnextension/container/object_container_impl.h"

#include "base/file_util.h"
#include "qnextension/log/log_service.h"

namespace qnextension {
namespace {

bool LibraryRequestFailed(const char* reason) {
  return Fail("object container impl - create object instance failed by library, because of %s", reason);
}

bool LibraryFailed(const char* reason) {
  return Fail("object container impl - create object instance failed, because of %s", reason);
}

bool CreatorFailed(const char* reason) {
  return Fail("object container impl - create object instance by creator failed, because of %s", reason);
}

}  // namespace

ObjectContainer* ObjectContainer::GetInstance() {
  static auto* const instance = new ObjectContainerImpl;
  return instance;
}

bool ObjectContainerImpl::CreateObjectInstance(const std::string& file_path, const std::string& iid,
                                               const std::string& clsid, bool isSingleton,
                                               const PreProcess& preProcess, void** ppv) {
  if (!base::PathExists(base::FilePath(file_path))) return LibraryRequestFailed("file path is not exist");
  if (iid.empty()) return LibraryRequestFailed("iid is empty");
  if (clsid.empty()) return LibraryRequestFailed("class id is empty");
  Log("object container impl - create object instance by library, file path:%s, iid:%s, class id:%s, is "
      "singleton:%s",
      file_path, iid, clsid, isSingleton);

  const bool first_request = !ComLoaderIsExist(file_path);
  CComLoader* const loader = GetComLoader(file_path);
  if (first_request) {
    CheckedLibrary library;
    if (!library.Open(file_path)) return LibraryFailed("library file is no regular file");
    if (!preProcess.verify(library.descriptor_path())) return LibraryFailed("pre-process failed");
    if (!loader->LoadCom(library)) {
      return LibraryFailed(loader->replaced() ? "library file was replaced after its check"
                                              : "load com failed");
    }
    preProcess.handshake(loader);
  }

  // Singletons are kept by class alone, so a refused library must not get another library's object.
  if (!(isSingleton && loader->IsLoaded() && GetSingletonObject(clsid, ppv))) {
    if (loader->CreateInstance(S2GUIDA(clsid.c_str()), S2GUIDA(iid.c_str()), ppv) != S_OK || !*ppv) {
      return LibraryFailed("com loader create instance failed");
    }
    Log("object container impl - com loader create instance success");
    if (isSingleton) SetSingletonObject(clsid, *ppv);
  }
  return Succeed("object container impl - create object instance success");
}

bool ObjectContainerImpl::CreateObjectInstance(const std::string& iid, const std::string& clsid, void** ppv) {
  if (iid.empty()) return CreatorFailed("iid is empty");
  if (clsid.empty()) return CreatorFailed("class id is empty");
  const std::shared_ptr<ObjectRegisterInfo> info = GetObjectRegisterInfo(clsid);
  if (!info) return CreatorFailed("class is not registered");
  Log("object container impl - create object instance by creator, iid:%s, class id:%s, singleton:%s", iid,
      clsid, info->isSingleton);

  if (!(info->isSingleton && GetSingletonObject(clsid, ppv))) {
    if (!info->instance_creator(iid, clsid, ppv) || !*ppv)
      return CreatorFailed("instance creator execute failed");
    if (info->isSingleton) {
      SetSingletonObject(clsid, *ppv);
      return true;
    }
  }
  return Succeed("object container impl - create object instance by creator success");
}

bool ObjectContainerImpl::Register(const InstanceCreateFunction& instance_creator, const std::string& clsid,
                                   bool isSingleton) {
  if (clsid.empty()) return Fail("object container impl - register failed, because of class id is empty");
  if (!instance_creator)
    return Fail("object container impl - register failed, because of instance creator is empty");
  const std::lock_guard lock(info_mutex_);
  if (ClassIsRegistered(clsid)) return true;
  object_register_infos_[clsid] =
      std::make_shared<ObjectRegisterInfo>(ObjectRegisterInfo{clsid, isSingleton, instance_creator});
  return Succeed("object container impl - class id:%s, is singletion;%s, register success", clsid,
                 isSingleton);
}

bool ObjectContainerImpl::UnRegister(const std::string& clsid) {
  if (clsid.empty()) return Fail("object container impl - unregister failed, because of class id is empty");
  // Released after the locks: its destructor is foreign code.
  decltype(singleton_obj_dict_)::node_type singleton;
  const std::scoped_lock locks(info_mutex_, singleton_mutex_);
  if (object_register_infos_.erase(clsid) == 0) {
    return Fail("object container impl - class id:%s, unregister failed, because of not found register info",
                clsid);
  }
  singleton = singleton_obj_dict_.extract(clsid);
  return Succeed("object container impl - class id:%s, unregister success", clsid);
}

bool ObjectContainerImpl::ClassIsRegistered(const std::string& clsid) {
  if (clsid.empty()) {
    return Fail("object container impl - query class is registered failed, because of class id is empty");
  }
  const std::lock_guard lock(info_mutex_);
  const bool registered = object_register_infos_.count(clsid) != 0;
  Log("object container impl - class id:%s, class %s", clsid,
      registered ? "is registered" : "is not registered");
  return registered;
}

bool ObjectContainerImpl::ComLoaderIsExist(const std::string& key) {
  const std::lock_guard lock(loader_mutex_);
  const bool exists = com_loader_dict_.count(key) != 0;
  Log("object container impl - key:%s, com loader %s", key, exists ? "is exist" : "is not exist");
  return exists;
}

CComLoader* ObjectContainerImpl::GetComLoader(const std::string& key) {
  const std::lock_guard lock(loader_mutex_);
  if (!ComLoaderIsExist(key)) {
    Log("object container impl - key:%s, create com loader", key);
    com_loader_dict_[key] = std::make_unique<CComLoader>();
  }
  Log("object container impl - key:%s, get com loader success", key);
  return com_loader_dict_[key].get();
}

std::shared_ptr<ObjectRegisterInfo> ObjectContainerImpl::GetObjectRegisterInfo(const std::string& clsid) {
  const std::lock_guard lock(info_mutex_);
  if (!ClassIsRegistered(clsid)) return nullptr;
  Log("object container impl - get object register info success");
  return object_register_infos_[clsid];
}

bool ObjectContainerImpl::GetSingletonObject(const std::string& clsid, void** ppv) {
  const std::lock_guard lock(singleton_mutex_);
  const auto found = singleton_obj_dict_.find(clsid);
  if (found == singleton_obj_dict_.end()) return false;
  *ppv = by::com_ptr<by::IBaseUnknown>(found->second).detach();
  return Succeed("object container impl - class id:%s, get singleton object success", clsid);
}

void ObjectContainerImpl::SetSingletonObject(const std::string& clsid, void* object) {
  const std::lock_guard lock(singleton_mutex_);
  singleton_obj_dict_.try_emplace(clsid, static_cast<by::IBaseUnknown*>(object));
  Log("object container impl - class id:%s, set singleton object success", clsid);
}

}  // namespace qnextension
