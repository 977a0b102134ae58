#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "quibop/component.h"

namespace qnextension {
class ObjectContainer;
}

#pragma GCC visibility push(default)

/// Stores a new object, holding one reference, in `out`.
using InstanceCreateFunction =
    std::function<bool(const std::string& iid, const std::string& clsid, void** out)>;

/// The framework logs everything, failures too, as `QNLOG_INFO`.
enum QNLOGLevel : int { QNLOG_INFO = 0, QNLOG_WARNING = 1, QNLOG_ERROR = 2, QNLOG_FATAL = 3 };

namespace qnextension {

class Extension;
class QNExtensionService;

/// Implemented by the host and kept alive until the process ends. It must not call back into the framework.
class IQNExtensionLogger {
 public:
  virtual void Log(int level, std::string text) = 0;
};

/// Every object handed out is the interface that its extension point names, with one reference for the
/// caller.
class IQNExtensionManager {
 public:
  /// Artifacts that need a newer version are left out by the next `Load`.
  virtual void SetFoundationVersion(const std::string& version) = 0;
  /// Reads "extensions/config.json" beside the executable. Without an `Unload`, it lists everything again.
  virtual bool Load() = 0;
  /// Must not run while extensions are being created. Objects and libraries stay alive.
  virtual bool Unload() = 0;
  /// The first extension of the point that can be created.
  virtual bool GetExtension(const std::string& extensionPointId, void** pExtension) = 0;
  /// Appends; true when the vector is not empty afterwards.
  virtual bool GetExtensionList(const std::string& extensionPointId, std::vector<void*>& extensionVector) = 0;
  virtual bool GetExtensionById(const std::string& extensionId, void** pExtension) = 0;
  /// Serves the extensions of artifacts that have no library. The first registration of a class stays.
  virtual bool RegisterExtension(const InstanceCreateFunction& instance_creator, const std::string& clsid,
                                 bool isSingleton) = 0;
  virtual bool unRegisterExtension(const std::string& clsid) = 0;
  /// Takes effect in a module when the manager is attached to it; a module keeps its first logger.
  virtual bool RegisterLogger(IQNExtensionLogger* logger) = 0;
  /// Compares each library with its manifest's lower-case MD5 before loading it. A refusal is final.
  virtual void SetLibFileVerifyEnable(bool enable) = 0;
  /// The signature check accepts every library: it checks nothing.
  virtual void SetSignVerifyEnable(bool enable) = 0;
  /// The 32-byte key of an encrypted "config.json".
  virtual bool SetSecKey(const std::string& sec_key) = 0;
};

/// The process's one manager. The host links `extbridge`, constructs it and keeps it until the process ends.
///
/// It may be called from any thread, also by an extension that it is creating. Objects are constructed one at
/// a time, so a constructor or creator must not wait for another thread that calls the manager.
/// `Initialization` may: it holds up only those who ask for the same singleton.
class QNExtensionManagerImpl final : public IQNExtensionManager {
 public:
  QNExtensionManagerImpl();

  void SetFoundationVersion(const std::string& version) override;
  bool Load() override;
  bool Unload() override;
  bool GetExtension(const std::string& extensionPointId, void** pExtension) override;
  bool GetExtensionList(const std::string& extensionPointId, std::vector<void*>& extensionVector) override;
  bool GetExtensionById(const std::string& extensionId, void** pExtension) override;
  bool RegisterExtension(const InstanceCreateFunction& instance_creator, const std::string& clsid,
                         bool isSingleton) override;
  bool unRegisterExtension(const std::string& clsid) override;
  bool RegisterLogger(IQNExtensionLogger* logger) override;
  void SetLibFileVerifyEnable(bool enable) override;
  void SetSignVerifyEnable(bool enable) override;
  bool SetSecKey(const std::string& sec_key) override;

  /// Leaves `*ppv` alone when there is no logger.
  void GetRegistedLogger(IQNExtensionLogger** ppv);

 private:
  bool CreateExtensionsOfPoint(const std::string& point_id, bool first_only, std::vector<void*>& objects);
  bool CreateExtensionInstance(Extension* extensionInfo, void** ppv);
  bool CreateExtensionInstanceFromRegistry(Extension* extensionInfo, void** ppv);
  bool CreateExtensionInstanceFromDynamicLibrary(Extension* extensionInfo, void** ppv);
  bool VerifyLibrary(const std::string& path, Extension* extensionInfo);

  ObjectContainer* const object_containter_impl_;
  std::recursive_mutex extension_service_mutex_;
  QNExtensionService* const extension_service_impl_;
  std::atomic<IQNExtensionLogger*> logger_ptr_{nullptr};
  std::atomic<bool> enableLibFileVerify_{false};
  std::atomic<bool> enableSignVerify_{false};
};

}  // namespace qnextension

/// Attaches the manager, and its logger, to the module that holds this class.
class IExtensionContext : public by::IBaseUnknown {
 public:
  virtual void Initialze() = 0;
  virtual void SetExtensionManager(qnextension::IQNExtensionManager* extension_mananger) = 0;
};

BY_DEFINE_IID(IExtensionContext, "{e50226d4-ee3f-4a64-b53e-50114f0c99c7}");
inline constexpr CLSID CLSID_ExtensionContext = S2GUIDA("{88D38283-78FC-4EBC-A7A4-B6013B90AD3D}");

#pragma GCC visibility pop
