#pragma once

#include <functional>
#include <string>

#include "qnextension/container/com_loader.h"
#include "quibop/extension_manager.h"

namespace qnextension {

/// What happens around the first request for a library. A library that fails it is never tried again.
struct PreProcess {
  /// Runs before any of the library's code, on the name of the opened file that is then loaded; false
  /// refuses the library.
  std::function<bool(const std::string& opened_library)> verify;
  std::function<void(CComLoader*)> handshake;
};

/// The registered classes, the singleton objects and the loaded libraries of the module.
/// Its tables have their own mutexes, but the caller must serialise creations.
class ObjectContainer {
 public:
  static ObjectContainer* GetInstance();

  virtual bool CreateObjectInstance(const std::string& file_path, const std::string& iid,
                                    const std::string& clsid, bool isSingleton, const PreProcess& preProcess,
                                    void** ppv) = 0;
  virtual bool CreateObjectInstance(const std::string& iid, const std::string& clsid, void** ppv) = 0;
  virtual bool Register(const InstanceCreateFunction& instance_creator, const std::string& clsid,
                        bool isSingleton) = 0;
  /// Also drops the class's singleton object.
  virtual bool UnRegister(const std::string& clsid) = 0;
  virtual bool ClassIsRegistered(const std::string& clsid) = 0;
};

}  // namespace qnextension
