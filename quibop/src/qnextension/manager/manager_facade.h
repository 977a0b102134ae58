#pragma once

#include "qnextension/component/unknown_imp.h"
#include "quibop/extension_manager.h"

namespace qnextension {

/// How code inside this module reaches the host's manager. Without one, each operation logs and fails.
///
/// It holds no lock while forwarding: the manager attaches itself during its turn at the container,
/// and waits for that turn inside forwarded calls.
class QNExtensionManager {
 public:
  static QNExtensionManager* GetInstance();

  /// The first manager stays. False only for null once there is one.
  bool Attach(IQNExtensionManager* extension_manager);

  void SetFoundationVersion(const std::string& version);
  bool Load();
  bool Unload();
  bool GetExtension(const std::string& extensionPointId, void** pExtension);
  bool GetExtensionList(const std::string& extensionPointId, std::vector<void*>& extensionVector);
  bool GetExtensionById(const std::string& extensionId, void** pExtension);
  bool RegisterExtension(const InstanceCreateFunction& instance_creator, const std::string& clsid,
                         bool isSingleton);
  bool unRegisterExtension(const std::string& clsid);

 private:
  bool IsAttached(const std::string& operation) const;
  IQNExtensionManager* manager() const { return impl_; }

  std::atomic<IQNExtensionManager*> impl_{nullptr};
};

}  // namespace qnextension

class ExtensionContext final : public by::Component<IExtensionContext> {
 public:
  void Initialze() override {}
  void SetExtensionManager(qnextension::IQNExtensionManager* extension_mananger) override {
    qnextension::QNExtensionManager::GetInstance()->Attach(extension_mananger);
  }
};
