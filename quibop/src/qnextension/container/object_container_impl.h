#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "qnextension/container/object_container.h"

namespace qnextension {

struct ObjectRegisterInfo {
  std::string clsid;
  bool isSingleton;
  InstanceCreateFunction instance_creator;
};

/// Each mutex guards the table below it. None is held while a creator or a library runs.
class ObjectContainerImpl final : public ObjectContainer {
 public:
  bool CreateObjectInstance(const std::string& file_path, const std::string& iid, const std::string& clsid,
                            bool isSingleton, const PreProcess& preProcess, void** ppv) override;
  bool CreateObjectInstance(const std::string& iid, const std::string& clsid, void** ppv) override;
  bool Register(const InstanceCreateFunction& instance_creator, const std::string& clsid,
                bool isSingleton) override;
  bool UnRegister(const std::string& clsid) override;
  bool ClassIsRegistered(const std::string& clsid) override;

 private:
  bool ComLoaderIsExist(const std::string& key);
  CComLoader* GetComLoader(const std::string& key);
  std::shared_ptr<ObjectRegisterInfo> GetObjectRegisterInfo(const std::string& clsid);
  bool GetSingletonObject(const std::string& clsid, void** ppv);
  void SetSingletonObject(const std::string& clsid, void* object);

  std::recursive_mutex loader_mutex_;
  std::map<std::string, std::unique_ptr<CComLoader>> com_loader_dict_;
  std::recursive_mutex singleton_mutex_;
  std::map<std::string, by::com_ptr<by::IBaseUnknown>> singleton_obj_dict_;
  std::recursive_mutex info_mutex_;
  std::map<std::string, std::shared_ptr<ObjectRegisterInfo>> object_register_infos_;
};

}  // namespace qnextension
